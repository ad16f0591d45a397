#pragma once
// An endlessly scrolling background strip: it moves left and, past its end, jumps back to
// its start carrying the overshoot, so strips laid side by side join without a gap.

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

class ScrollAndBack : public engine::Component {
  public:
    float speed_ = 6.01f;  // world units per second
    float startPositionX_ = 7.85f;
    float endPositionX_ = -7.85f;

    void FixedUpdate() override;

    static void Fields(engine::FieldList<ScrollAndBack>& fields);
};
