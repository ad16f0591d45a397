/*
 * Listens to the audio manager's sound starts and shows the matching words in a balloon. Show puts
 * up the line for a known voice, and Update takes it down once no sound effect is playing and the
 * minimum time has passed. A non-empty shown_ marks the balloon as up, so it must change together
 * with the balloon.
 */
#include "home/FukidashiManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "shell/AudioManager.h"

namespace Manager {

void FukidashiManager::Start() {
    // Loaded before subscribing, so the first sound to arrive can already find its words.
    lines_ = Chara::MikoLines::Load();
    Hide();
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->OnSEStarted()
            .Subscribe([this](const std::string& voice) { Show(voice); })
            .AddTo(*this);
    }
}

void FukidashiManager::Update() {
    if (shown_.empty())
        return;
    elapsed_ += engine::Engine::Current().GetTime().deltaTime;
    AudioManager* audio = AudioManager::Instance();
    const bool speaking = audio && audio->IsSEPlaying();
    // Both conditions must hold. At speed 2 the minimum shrinks from 2.5 to 1.25 seconds, but a
    // longer voice still keeps its balloon.
    if (!speaking && elapsed_ * speed >= kMinimumSeconds)
        Hide();
}

void FukidashiManager::Log(const std::string& /*text*/) {}

std::string FukidashiManager::LineOf(const std::string& voice) const {
    const Chara::MikoLine* line = lines_.Find(voice);
    return line ? line->text : std::string();
}

// Any other sound (a clapper, a coin) takes the balloon down.
void FukidashiManager::Show(const std::string& voice) {
    const std::string line = LineOf(voice);
    if (line.empty()) {
        Hide();
        return;
    }
    shown_ = voice;
    elapsed_ = 0;
    if (engine::GameObject* balloon = Balloon.Get())
        balloon->SetActive(true);
    if (engine::Text* text = BalloonText.Get())
        text->text = line;
}

void FukidashiManager::Hide() {
    shown_.clear();
    if (engine::GameObject* balloon = Balloon.Get())
        balloon->SetActive(false);
}

void FukidashiManager::Fields(engine::FieldList<FukidashiManager>& fields) {
    fields.Add("speed", &FukidashiManager::speed)
        .Add("Balloon", &FukidashiManager::Balloon)
        .Add("BalloonText", &FukidashiManager::BalloonText);
}

}  // namespace Manager
