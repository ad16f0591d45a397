#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Observable.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A horizontal slider. Its "Handle" child follows the value and stays inside the slider's
// rectangle at both ends; an optional "Fill" child is the track's filled part, from the
// left edge to the handle's centre.
class Slider : public Selectable {
  public:
    float minValue = 0;
    float maxValue = 1;

    float Value() const { return value_; }
    // Clamped; notifies listeners when it changes.
    void SetValue(float value);
    // Moves the value to a pointer position in canvas units.
    void SetValueFromCanvasX(float x);
    Observable<float> OnValueChangedAsObservable() { return changed_.AsObservable(); }

    // Keeps the "Handle" and "Fill" children at the value's place along the slider.
    void LateUpdate() override;

    static void Fields(FieldList<Slider>& fields);

  private:
    // The handle's width: the part of the slider its centre cannot reach.
    float HandleWidth() const;

    float value_ = 0;
    Subject<float> changed_;
};

}  // namespace engine
