#pragma once
// The waiting hall is alive: candle flames flicker and the rope's paper streamers sway.
// Both move with the engine's clock, so a screenshot at a given time is always the same.

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace Omikuji {

// A flame that wavers in height and brightness, never in a steady rhythm.
class CandleFlicker : public engine::Component {
  public:
    float phase = 0;  // layout: so two candles do not flicker together

    void Update() override;
    static void Fields(engine::FieldList<CandleFlicker>& fields);
};

// A slow swing about the object's pivot.
class Sway : public engine::Component {
  public:
    float degrees = 4;  // layout: widest swing
    float period = 3;   // layout: seconds for a swing there and back
    float phase = 0;    // layout: seconds ahead of the others

    void Update() override;
    static void Fields(engine::FieldList<Sway>& fields);
};

}  // namespace Omikuji
