#pragma once

#include "engine/core/Component.h"
#include "games/PositionShake.h"

// The offertory box: its own objects tremble all the time, and a coin arriving in its
// trigger shakes the screen.
class Box : public engine::Component, public PositionShake {
  public:
    void Update() override;
    void OnTriggerEnter2D(engine::Component& other) override;

    static void Fields(engine::FieldList<Box>& fields);
};
