#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/LoudnessEnvelope.h"
#include "engine/character/CharacterModel.h"
#include "engine/character/FaceEffects.h"
#include "engine/character/Gaze.h"
#include "engine/character/LipSync.h"
#include "engine/character/LookAtController.h"
#include "engine/character/PhysicsController.h"
#include "engine/core/ComponentRegistry.h"
#include "fortune/MikoLines.h"
#include "fortune/MikoModel.h"
#include "shell/SingletonComponent.h"

namespace Chara {

// The shrine maiden on the home screen: her greeting, her reactions to taps on her sleeves,
// her hand and her face, random voice lines, and free mode (she follows the pointer instead of
// playing her motions). Outside free mode her eyes follow the pointer over her motions.
class Miko : public SingletonComponent<Miko> {
  public:
    static constexpr size_t kMaxHits = 4;
    static constexpr int kVoiceCount = 46;

    engine::Ref<engine::CharacterModel> _model;
    engine::Ref<engine::LookAtController> LookControllerComponent;
    engine::Ref<engine::PhysicsController> PhysicsControllerComponent;
    engine::Ref<engine::Animator> AnimatorComponent;
    engine::Ref<engine::Animator> animator;
    bool FreeModeFlg = false;
    Models::MikoModel MikoModel;

    void Start() override;
    void Update() override;

    void StartMotion();
    // Her joy at the player's 大吉, back home from its slip: a voice and a hop.
    void Delight();
    void ExecuteVoice();
    void SwitchAnimatorComponent();
    void SwitchFreeMode();
    void OnFreeMode();
    void OffFreeMode();

    // The text a tap is tested against: the hit count, then each hit drawable's name.
    static std::string HitText(const std::vector<engine::ModelHit>& hits);
    // What a tap's text sets off; the motions show only while the animator runs.
    void React(const std::string& hitText);
    static bool TouchesHerFace(const std::string& hitText);
    // What she says to a tap on her face or head: a shy line.
    static constexpr const char* kFaceVoice = "n24";

    static void Fields(engine::FieldList<Miko>& fields);

    // The parameter of an expression named in her lines ("smile"); empty for the plain face.
    static std::string ExpressionParameter(const std::string& expression);
    // Her mouth opens and closes with the clip's loudness.
    static constexpr float kMouthAttack = 0.03f, kMouthRelease = 0.06f;

  private:
    void Play(const std::string& state);
    // One of her voices began: her mouth follows it and her face shows its line's mood.
    void OnVoice(const std::string& voice);
    void EndVoiceWhenSilent();

    engine::Ref<engine::LipSync> lipSync_;
    engine::Ref<engine::Expressions> face_;
    engine::Ref<engine::Gaze> gaze_;
    MikoLines lines_;
    // Worked out from each clip the first time it is spoken.
    std::map<std::string, std::shared_ptr<const engine::LoudnessEnvelope>> envelopes_;
};

}  // namespace Chara
