/*
 * Awake creates the overlay, Start notes the level the glow begins at, and LateUpdate maps the
 * glow's progress from there to the button's limit onto the overlay's opacity.
 */
#include "fortune/Omikuji/GlowVeil.h"

#include "engine/core/LayoutFields.h"
#include "engine/graphics/BloomVolume.h"
#include "engine/ui/ScreenOverlay.h"
#include "fortune/Omikuji/Button.h"

namespace Omikuji {

void GlowVeil::Fields(engine::FieldList<GlowVeil>& fields) {
    fields.Add("volume", &GlowVeil::volume);
}

void GlowVeil::Awake() {
    auto& overlay = gameObject().AddComponent<engine::ScreenOverlay>();
    overlay.color = engine::Color::White().WithAlpha(0);
    overlay_ = engine::Ref(&overlay);
}

void GlowVeil::Start() {
    if (engine::BloomVolume* glow = volume.Get())
        startIntensity_ = glow->intensity;
    LateUpdate();
}

void GlowVeil::LateUpdate() {
    engine::ScreenOverlay* veil = overlay_.Get();
    engine::BloomVolume* glow = volume.Get();
    if (!veil || !glow)
        return;
    const float span = Button::kGlowLimit - startIntensity_;
    // Starting at 1 with the limit 7, a glow of 4 gives t = 0.5 and an opacity of 0.125. A start
    // at or above the limit gives full white instead of dividing by zero.
    const float t = span > 0 ? engine::Clamp01((glow->intensity - startIntensity_) / span) : 1;
    // Slow at first, so the glow itself is seen before the white takes over.
    veil->color.a = t * t * t;
    // Hidden while the opacity is below one step of an 8-bit channel.
    veil->visible = veil->color.a >= 1.0f / 255;
}

}  // namespace Omikuji
