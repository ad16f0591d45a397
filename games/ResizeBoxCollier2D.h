#pragma once
// Fits the box collider on its object to the object's layout rectangle, so a contact area
// laid out as a rectangle matches its picture.

#include "engine/core/Component.h"

class ResizeBoxCollier2D : public engine::Component {
  public:
    void Start() override;
};
