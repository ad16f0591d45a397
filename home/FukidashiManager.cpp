/*
 * Puts up the words that belong to a voice while it plays. Start loads the table of lines and
 * subscribes to started sounds; each one reaches Show, which either fills the balloon or hides it.
 * Update then counts the time and takes the balloon down. The methods share shown_, where empty
 * means that no balloon is up.
 */
#include "home/FukidashiManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/Resources.h"
#include "shell/AudioManager.h"

namespace Manager {

namespace {

// "voice,text" rows after a header; "\n" in a text is a line break.
std::map<std::string, std::string> ParseLines(const std::string& csv) {
    // Here start is the newline before the next row, so the header is skipped and a text without
    // any newline gives an empty map.
    std::map<std::string, std::string> lines;
    size_t start = csv.find('\n');
    while (start != std::string::npos && start + 1 < csv.size()) {
        const size_t end = csv.find('\n', start + 1);
        const std::string row =
            csv.substr(start + 1, end == std::string::npos ? end : end - start - 1);
        // Advanced before the comma test, or a row without a comma would be read again forever.
        start = end;
        const size_t comma = row.find(',');
        if (comma == std::string::npos)
            continue;
        // Only the first comma splits: "a,b,c" gives voice "a" and text "b,c".
        std::string text = row.substr(comma + 1);
        for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
            text.replace(at, 2, "\n");
        // A later row for the same voice replaces the earlier one.
        lines[row.substr(0, comma)] = text;
    }
    return lines;
}

}  // namespace

void FukidashiManager::Start() {
    lines_ = ParseLines(engine::Resources::LoadText("Csv/miko_lines"));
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
    // Both conditions must hold. At speed 1 a one-second voice stays up 2.5 s and a four-second
    // voice 4 s; at speed 2 the minimum drops to 1.25 s.
    if (!speaking && elapsed_ * speed >= kMinimumSeconds)
        Hide();
}

void FukidashiManager::Log(const std::string& /*text*/) {}

std::string FukidashiManager::LineOf(const std::string& voice) const {
    auto found = lines_.find(voice);
    return found == lines_.end() ? std::string() : found->second;
}

// Any other sound (a clapper, a coin) takes the balloon down.
void FukidashiManager::Show(const std::string& voice) {
    const std::string line = LineOf(voice);
    if (line.empty()) {
        Hide();
        return;
    }
    shown_ = voice;
    // Restarted for each voice, so a line that replaces another gets its full reading time.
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
