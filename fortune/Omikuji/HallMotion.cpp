/*
 * Works out scale, opacity and rotation afresh each frame from the engine's time plus a phase, so
 * no error builds up between frames.
 */
#include "fortune/Omikuji/HallMotion.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/ui/Graphic.h"

namespace Omikuji {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

float Now() {
    return static_cast<float>(engine::Engine::Current().GetTime().time);
}

}  // namespace

void CandleFlicker::Fields(engine::FieldList<CandleFlicker>& fields) {
    fields.Add("phase", &CandleFlicker::phase);
}

void CandleFlicker::Update() {
    const float t = Now() + phase;
    // Three waves at unrelated rates make a flicker that does not repeat to the eye.
    const float wave = 0.5f * std::sin(t * 7.3f) + 0.3f * std::sin(t * 13.1f + 1.7f) +
                       0.2f * std::sin(t * 23.7f + 0.4f);
    // The three weights add up to 1, so wave stays within -1 and 1: the height runs from 0.88 to
    // 1.12 and the opacity from 0.7 to 1.
    gameObject().SetLocalScale({1 + 0.04f * wave, 1 + 0.12f * wave, 1});
    if (auto* graphic = GetComponent<engine::Graphic>())
        graphic->color.a = 0.85f + 0.15f * wave;
}

void Sway::Fields(engine::FieldList<Sway>& fields) {
    fields.Add("degrees", &Sway::degrees).Add("period", &Sway::period).Add("phase", &Sway::phase);
}

void Sway::Update() {
    if (period <= 0)
        return;
    // With a period of 3 and no phase, the widest swing comes at 0.75 seconds and the middle again
    // at 1.5.
    gameObject().SetLocalRotation(degrees * std::sin((Now() + phase) / period * kTau));
}

}  // namespace Omikuji
