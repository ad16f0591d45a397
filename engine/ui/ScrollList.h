#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// A vertical list inside its object's rectangle (the viewport; give it a RectMask to clip).
// Every frame it stacks the active children of `content` from the top, each keeping its x
// placement and height, and sizes `content` to fit; when that is taller than the viewport,
// a drag (touch or mouse) or the mouse wheel moves it, never past either end.
class ScrollList : public Component {
  public:
    Ref<GameObject> content;
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    float wheelStep = 64;  // canvas units per notch of the wheel

    // How far the content is scrolled up from its top position, in canvas units.
    float Offset() const { return offset_; }
    float MaxOffset() const;
    void ScrollTo(float offset);
    // A drag by `deltaY` canvas units (up is positive) moves the content with it.
    void Drag(float deltaY) { ScrollTo(offset_ + deltaY); }
    // Wheel notches away from the player (positive) bring earlier rows into view.
    void Wheel(float notches) { ScrollTo(offset_ - notches * wheelStep); }

    void LateUpdate() override;
    static void Fields(FieldList<ScrollList>& fields);

  private:
    // Stacks the rows and sizes the content; returns the content's height.
    float Arrange();

    float offset_ = 0;
    float contentHeight_ = 0;
};

}  // namespace engine
