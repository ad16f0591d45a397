#include "tests/e2e/GameSession.h"

#include <stdexcept>

#include "app/ScriptRunner.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/ui/Text.h"

namespace shrine::test {

namespace {

AppOptions Options(const std::filesystem::path& caFile, const std::filesystem::path& dataDir) {
    AppOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.caFile = caFile.string();
    return options;
}

}  // namespace

GameSession::GameSession(const std::string& server, const std::filesystem::path& caFile,
                         const std::filesystem::path& dataDir)
    : server_(server), app_(std::make_unique<GameApp>(Options(caFile, dataDir))) {}

GameSession::~GameSession() = default;

void GameSession::Run(float seconds) {
    app_->RunHeadless(seconds);
}

engine::GameObject* GameSession::Find(const std::string& path) const {
    return app_->GetEngine().FindByPathEndActiveFirst(path);
}

engine::GameObject& GameSession::FindActive(const std::string& path) const {
    if (engine::GameObject* found = app_->GetEngine().FindByPathEnd(path, true))
        return *found;
    throw std::runtime_error("no active object '" + path + "'");
}

bool GameSession::Active(const std::string& path) const {
    engine::GameObject* object = Find(path);
    return object && object->ActiveInHierarchy();
}

void GameSession::Tap(const std::string& path) {
    Tap(FindActive(path));
}

void GameSession::Tap(const engine::GameObject& object) {
    app_->TapHeadless(object);
}

void GameSession::Type(const std::string& path, const std::string& text) {
    if (!app_->TypeHeadless(FindActive(path), text))
        throw std::runtime_error("'" + path + "' took no focus");
}

void GameSession::ConsentAs(const std::string& name) {
    Tap("StartButton");
    Run(0.4f);
    Type("UserNameField", name);
    Tap("ConsentButton");
    Run(0.1f);
}

std::string GameSession::TextOf(const std::string& path) const {
    engine::GameObject* object = Find(path);
    auto* text = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!text)
        throw std::runtime_error("no text at '" + path + "'");
    return text->text;
}

std::string GameSession::Scene() const {
    return app_->GetEngine().ActiveScene().Name();
}

std::vector<std::string> GameSession::Played() const {
    std::vector<std::string> clips;
    for (const auto& event : app_->Recorder()->Events()) {
        if (event.kind == engine::AudioEventKind::Start)
            clips.push_back(event.clip);
    }
    return clips;
}

int GameSession::RunScript(const std::filesystem::path& script,
                           const std::filesystem::path& screenshots) {
    return ScriptRunner(*app_, log_).Run(script.string(), screenshots.string());
}

}  // namespace shrine::test
