#pragma once
// The omikuji box of the reveal scene. Four taps shake it, each with a clapper and a rock;
// then a numbered stick is shaken out and the scene glows brighter every frame until the
// result scene takes over. The box also follows a dragging finger and springs back.

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class BloomVolume;
}

namespace Omikuji {
class StickDraw;
}

namespace Omikuji {

class Button : public engine::Component {
  public:
    static constexpr int kTapsToOpen = 4;
    static constexpr float kRockSeconds = 0.1f;
    static constexpr float kGlowLimit = 7.0f;

    int TouchNum = 0;
    // The glow of the scene object "PostProcess".
    engine::Ref<engine::BloomVolume> volume;
    // Added to the glow every frame once the box is open.
    float bloom = 0.1f;
    engine::Vector2 TmpPos;
    engine::Vector3 Animation1{0, 0, 10};
    engine::Vector3 Animation2{0, 0, -10};
    engine::Vector3 Animation3{0, 0, 0};

    void Start() override;
    void Update() override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;

    // One tap on the box.
    void MoveScene();
    void EndDrag();

    static void Fields(engine::FieldList<Button>& fields);

  private:
    // The numbered stick shaken out before the glow, when the box has one.
    engine::Ref<StickDraw> stick_;
};

}  // namespace Omikuji
