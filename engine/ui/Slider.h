#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Observable.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A horizontal slider; its "Handle" child follows the value.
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

    // Keeps the "Handle" child at the value's place along the slider.
    void LateUpdate() override;

    static void Fields(FieldList<Slider>& fields);

  private:
    float value_ = 0;
    Subject<float> changed_;
};

}  // namespace engine
