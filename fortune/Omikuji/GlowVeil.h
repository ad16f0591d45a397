#pragma once
// A white veil over the reveal that thickens with the glow, so the hall swells to white
// before the slip appears. Its opacity follows the glow from where the scene's profile
// starts it to where the result takes over. It is a screen overlay, drawn after the glow:
// the frame the glow is worked out from stays still while the veil thickens.

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class BloomVolume;
class ScreenOverlay;
}  // namespace engine

namespace Omikuji {

class GlowVeil : public engine::Component {
  public:
    engine::Ref<engine::BloomVolume> volume;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    static void Fields(engine::FieldList<GlowVeil>& fields);

  private:
    engine::Ref<engine::ScreenOverlay> overlay_;
    float startIntensity_ = 0;
};

}  // namespace Omikuji
