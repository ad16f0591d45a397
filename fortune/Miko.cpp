/*
 * Drives the character's reactions: taps and calls from outside become animation states and
 * voices, and voices become lip movement and a facial expression. Each Update first tidies up
 * after a finished voice, then sends a new tap through a model raycast and HitText to React. The
 * reactions only ask the audio manager for a sound; OnVoice, subscribed in Start, handles mouth
 * and face. Free mode swaps the animator and glances for physics and look-at.
 */
#include "fortune/Miko.h"

#include "engine/core/LayoutFields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "shell/AudioManager.h"

namespace Chara {

void Miko::Start() {
    _model = engine::Ref(GetComponent<engine::CharacterModel>());
    LookControllerComponent = engine::Ref(GetComponent<engine::LookAtController>());
    PhysicsControllerComponent = engine::Ref(GetComponent<engine::PhysicsController>());
    AnimatorComponent = engine::Ref(GetComponent<engine::Animator>());
    MikoModel = Models::MikoModel{};
    lipSync_ = engine::Ref(GetComponent<engine::LipSync>());
    face_ = engine::Ref(GetComponent<engine::Expressions>());
    gaze_ = engine::Ref(GetComponent<engine::Gaze>());
    // Loaded before subscribing, because OnVoice looks every started sound up in these lines.
    lines_ = MikoLines::Load();
    if (AudioManager* audio = AudioManager::Instance()) {
        // The callback holds a bare `this`, so the subscription is tied to this component. Without
        // an audio manager at this point there is none, and voices move neither mouth nor face.
        audio->OnSEStarted()
            .Subscribe([this](const std::string& voice) { OnVoice(voice); })
            .AddTo(*this);
    }
}

std::string Miko::ExpressionParameter(const std::string& expression) {
    if (expression == "smile")
        return "ParamSmile";
    if (expression == "surprise")
        return "ParamSurprise";
    if (expression == "shy")
        return "ParamShy";
    if (expression == "sad")
        return "ParamSad";
    // An unknown expression gives the empty name, the same one EndVoiceWhenSilent shows for a
    // plain face.
    return "";
}

void Miko::OnVoice(const std::string& voice) {
    const MikoLine* line = lines_.Find(voice);
    AudioManager* audio = AudioManager::Instance();
    // Sounds that have no line of hers are ignored here.
    if (!line || !audio)
        return;
    if (engine::LipSync* mouth = lipSync_.Get()) {
        // Envelopes are built once per voice and kept. If the clip is not found, the entry stays
        // empty and the next start of that voice tries again.
        auto& envelope = envelopes_[voice];
        if (!envelope) {
            if (auto clip = audio->SEClip(voice))
                envelope =
                    std::make_shared<engine::LoudnessEnvelope>(*clip, kMouthAttack, kMouthRelease);
        }
        if (envelope)
            mouth->Speak(envelope);
    }
    if (engine::Expressions* face = face_.Get())
        face->Show(ExpressionParameter(line->expression));
}

// A stopped voice closes her mouth at once; her face is plain again when she is done.
void Miko::EndVoiceWhenSilent() {
    engine::LipSync* mouth = lipSync_.Get();
    if (!mouth)
        return;
    AudioManager* audio = AudioManager::Instance();
    if (mouth->Speaking() && (!audio || !audio->IsSEPlaying()))
        mouth->Silence();
    // Speaking is asked again, after the possible Silence above, so a voice cut off this frame
    // need not wait for the next one to clear her face.
    if (engine::Expressions* face = face_.Get(); face && !mouth->Speaking())
        face->Show("");
}

void Miko::Update() {
    // Must stay ahead of the early returns below, since a voice usually ends in a frame without a
    // tap.
    EndVoiceWhenSilent();
    if (!engine::Input::GetMouseButtonDown(0))
        return;
    engine::Camera* camera = engine::Camera::Main();
    engine::CharacterModel* model = _model.Get();
    if (!camera || !model)
        return;
    const engine::Ray ray =
        camera->ScreenPointToRay(engine::Vector3(engine::Input::MousePosition()));
    React(HitText(model->Raycast(ray, kMaxHits)));
}

std::string Miko::HitText(const std::vector<engine::ModelHit>& hits) {
    // The count comes first, then one drawable per line: hits on ArtMesh720 and ArtMesh118 give
    // "2\nArtMesh720\nArtMesh118". A miss gives "0", which matches no reaction.
    std::string text = std::to_string(hits.size());
    for (const engine::ModelHit& hit : hits)
        text += "\n" + hit.drawable;
    return text;
}

// Substring tests on the whole text, so "ArtMesh720" counts as a sleeve too; a tap on both
// groups leaves "hikimasyou" running.
void Miko::React(const std::string& hitText) {
    animator = engine::Ref(GetComponent<engine::Animator>());
    // The sleeves and the hand keep their own reactions; the face answers only without them.
    const bool sleeveOrHand = hitText.find("ArtMesh72") != std::string::npos ||
                              hitText.find("ArtMesh73") != std::string::npos ||
                              hitText.find("ArtMesh118") != std::string::npos;
    if (hitText.find("ArtMesh72") != std::string::npos ||
        hitText.find("ArtMesh73") != std::string::npos) {
        if (AudioManager* audio = AudioManager::Instance()) {
            // The running sound is stopped first, so her new voice does not talk over an old one.
            audio->StopSE();
            audio->PlaySE("1", 0);
        }
        Play("hentai2");
    }
    // Comes after the sleeves on purpose of order: with both hit, voice "1" has already been
    // requested, but this state is the last one played.
    if (hitText.find("ArtMesh118") != std::string::npos)
        Play("hikimasyou");
    if (!sleeveOrHand && TouchesHerFace(hitText)) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->StopSE();
            audio->PlaySE(kFaceVoice, 0);
        }
        Play("tere");
    }
}

// Her face, eyes, mouth, fringe and ribbon: a tap there is a pat on the head.
bool Miko::TouchesHerFace(const std::string& hitText) {
    // These are substrings as well, so "ArtMesh3" also matches ArtMesh35. React asks only after
    // ruling out sleeves and hand, whose names would otherwise have to be kept apart from these.
    for (const char* name : {"ArtMesh20", "ArtMesh3", "ArtMesh4", "ArtMesh50", "ArtMesh60"}) {
        if (hitText.find(name) != std::string::npos)
            return true;
    }
    return false;
}

void Miko::StartMotion() {
    animator = engine::Ref(GetComponent<engine::Animator>());
    Play("matakitekureta");
}

void Miko::Delight() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopSE();
        audio->PlaySE("yorokobi", 0);
    }
    animator = engine::Ref(GetComponent<engine::Animator>());
    Play("yorokobi");
}

void Miko::ExecuteVoice() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio)
        return;
    audio->StopSE();
    // The number is appended to "n", so a draw of 3 plays "n3". No animation is started here.
    audio->PlaySE("n" + std::to_string(engine::Random::Range(1, kVoiceCount + 1)), 0);
}

void Miko::SwitchAnimatorComponent() {
    if (engine::Animator* component = AnimatorComponent.Get())
        MikoModel.SwitchAnimator(*component);
}

// The flag is changed only here. Calling OnFreeMode or OffFreeMode directly would leave it out of
// step, and the next switch would repeat the same mode.
void Miko::SwitchFreeMode() {
    if (FreeModeFlg) {
        OffFreeMode();
        FreeModeFlg = false;
    } else {
        OnFreeMode();
        FreeModeFlg = true;
    }
}

void Miko::OnFreeMode() {
    engine::Log::Info("FreeModeOn");
    if (auto* physics = PhysicsControllerComponent.Get())
        physics->SetEnabled(true);
    if (auto* component = AnimatorComponent.Get())
        component->SetEnabled(false);
    if (auto* look = LookControllerComponent.Get())
        look->SetEnabled(true);
    // The look-at turns her whole head now; her glances would fight it.
    if (engine::Gaze* gaze = gaze_.Get())
        gaze->SetEnabled(false);
}

// Mirrors OnFreeMode part by part; a component switched there must be switched back here. Each is
// checked alone, so a missing one does not hold up the rest.
void Miko::OffFreeMode() {
    engine::Log::Info("FreeModeOff");
    if (auto* physics = PhysicsControllerComponent.Get())
        physics->SetEnabled(false);
    if (auto* component = AnimatorComponent.Get())
        component->SetEnabled(true);
    if (auto* look = LookControllerComponent.Get())
        look->SetEnabled(false);
    if (engine::Gaze* gaze = gaze_.Get())
        gaze->SetEnabled(true);
}

// Uses `animator`, not the AnimatorComponent handle from Start. Callers look it up first, as
// React, StartMotion and Delight do; with an empty handle nothing plays.
void Miko::Play(const std::string& state) {
    if (engine::Animator* component = animator.Get())
        component->Play(state);
}

void Miko::Fields(engine::FieldList<Miko>& fields) {
    // Only the methods listed here can be reached by name; Delight is not among them, so it needs
    // a C++ caller.
    fields.Method("StartMotion", &Miko::StartMotion)
        .Method("ExecuteVoice", &Miko::ExecuteVoice)
        .Method("SwitchAnimatorComponent", &Miko::SwitchAnimatorComponent)
        .Method("SwitchFreeMode", &Miko::SwitchFreeMode);
}

}  // namespace Chara
