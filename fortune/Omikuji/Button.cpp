/*
 * Counts taps on the box, rocks it for each, then plays the stick draw and raises the glow until
 * the result scene is loaded. TouchNum joins the two halves: MoveScene raises it, and Update waits
 * until it reaches kTapsToOpen. Dragging is separate and works from the resting position that
 * Start saves.
 */
#include "fortune/Omikuji/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/graphics/BloomVolume.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "fortune/Omikuji/StickDraw.h"
#include "shell/AudioManager.h"
#include "shell/SceneNames.h"

namespace Omikuji {

void Button::Fields(engine::FieldList<Button>& fields) {
    fields.Add("bloom", &Button::bloom).Method("MoveScene", &Button::MoveScene);
}

void Button::Start() {
    if (engine::GameObject* post = engine::Engine::Current().Find("PostProcess"))
        volume = engine::Ref(post->GetComponent<engine::BloomVolume>());
    TmpPos = gameObject().Layout().anchoredPosition;
    stick_ = engine::Ref(gameObject().GetComponent<StickDraw>());
}

void Button::MoveScene() {
    // Once the box is open, further taps must not start a rock that would fight the stick draw's
    // shake.
    if (TouchNum >= kTapsToOpen)
        return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySE("hyoushigi1", 0);
    engine::GameObject& box = gameObject();
    // Turns to 10, -10 and back to 0 degrees by default, 0.3 seconds in all, which is the time
    // StickDraw waits as kRockEnd.
    engine::Sequence::Create()
        .Append(engine::DORotate(box, Animation1.z, kRockSeconds))
        .Append(engine::DORotate(box, Animation2.z, kRockSeconds))
        .Append(engine::DORotate(box, Animation3.z, kRockSeconds));
    TouchNum += 1;
}

void Button::Update() {
    if (TouchNum < kTapsToOpen)
        return;
    // The stick comes out of the box first; the glow follows it.
    if (StickDraw* draw = stick_.Get(); draw && !draw->Done()) {
        draw->Advance(engine::Engine::Current().GetTime().deltaTime);
        return;
    }
    engine::BloomVolume* glow = volume.Get();
    if (!glow) {
        engine::Log::Error("the reveal scene has no PostProcess glow: the result cannot open");
        return;
    }
    // Added per frame, not per second: from a glow of 1, the default 0.1 takes about sixty frames
    // to pass 7.
    glow->intensity += bloom;
    if (glow->intensity > kGlowLimit) {
        // Back at zero, the check at the top stops the next Update from asking for the scene
        // again.
        TouchNum = 0;
        engine::Engine::Current().LoadScene(SceneNames::ResultScene);
    }
}

// The box stays under the finger, wherever it was picked up.
void Button::OnDrag(const engine::PointerEventData& event) {
    engine::SceneRenderer* renderer = engine::SceneRenderer::Current();
    if (!renderer)
        return;
    gameObject().EditLayout().anchoredPosition = TmpPos + renderer->ScreenToCanvas(event.position) -
                                                 renderer->ScreenToCanvas(event.pressPosition);
}

void Button::OnEndDrag(const engine::PointerEventData& /*event*/) {
    EndDrag();
}

void Button::EndDrag() {
    gameObject().EditLayout().anchoredPosition = TmpPos;
}

}  // namespace Omikuji
