#pragma once

#include <limits>

#include "engine/character/LookTarget.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

// What the maiden's eyes follow outside free mode: the pointer as seen from her eyes, while
// a finger or the button is down or the mouse has moved lately; after that, or with no
// pointer, nothing, and she looks ahead again.
class PointerGazeTarget : public engine::Component, public engine::LookTarget {
  public:
    engine::Ref<engine::GameObject> Eyes;  // layout: a point between her eyes
    float idleSeconds = 2;                 // layout: how long a still pointer is followed

    void Start() override;
    void Update() override;
    // From her eyes to the pointer, a screen's width or height being 2; clamped to -1..1.
    engine::Vector3 GetPosition() const override;
    bool IsActive() const override;

    static void Fields(engine::FieldList<PointerGazeTarget>& fields);

  private:
    engine::Vector2 last_;
    double lastInput_ = -std::numeric_limits<double>::infinity();
};
