#include "tests/e2e/GameSession.h"

#include <cmath>
#include <stdexcept>

#include "app/ScriptRunner.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/http/HttpClient.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "tests/e2e/ServerProcess.h"

namespace shrine::e2e {

namespace {

bool EndsWithPath(const std::string& fullPath, const std::string& path) {
    if (fullPath == path)
        return true;
    return fullPath.size() > path.size() &&
           fullPath.compare(fullPath.size() - path.size(), path.size(), path) == 0 &&
           fullPath[fullPath.size() - path.size() - 1] == '/';
}

engine::GameObject* Search(engine::GameObject& object, const std::string& path, bool activeOnly) {
    if (activeOnly && !object.ActiveSelf())
        return nullptr;
    if (EndsWithPath(object.Path(), path))
        return &object;
    for (auto& child : object.Children()) {
        if (auto* found = Search(*child, path, activeOnly))
            return found;
    }
    return nullptr;
}

AppOptions Options(ServerProcess& server, const std::filesystem::path& dataDir) {
    AppOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.server = server.BaseUrl();
    options.caFile = server.CaFile().string();
    return options;
}

}  // namespace

GameSession::GameSession(ServerProcess& server, std::filesystem::path dataDir)
    : app_(std::make_unique<GameApp>(Options(server, dataDir))) {
    // After the game's own poll in the same phase: the replies complete where they would.
    app_->GetEngine().AddHook(engine::FramePhase::Scheduled, [] {
        auto& http = engine::HttpClient::Shared();
        http.PollUntil([&http] { return http.ActiveRequests() == 0; }, std::chrono::seconds(15));
    });
}

GameSession::~GameSession() = default;

void GameSession::Run(float seconds) {
    int frames = static_cast<int>(std::ceil(seconds / GameApp::kHeadlessFrame - 1e-4));
    for (int i = 0; i < frames; ++i)
        app_->StepHeadless();
}

engine::GameObject* GameSession::Find(const std::string& path) const {
    engine::Engine& engine = app_->GetEngine();
    for (engine::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (auto& root : scene->Roots()) {
            if (auto* found = Search(*root, path, false))
                return found;
        }
    }
    return nullptr;
}

engine::GameObject& GameSession::FindActive(const std::string& path) const {
    engine::Engine& engine = app_->GetEngine();
    for (engine::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (auto& root : scene->Roots()) {
            if (auto* found = Search(*root, path, true))
                return *found;
        }
    }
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
    engine::Vector2 at = app_->ScreenPointOf(object);
    engine::Input::Post({engine::PointerAction::Down, at});
    app_->StepHeadless();
    engine::Input::Post({engine::PointerAction::Up, at});
    app_->StepHeadless();
}

void GameSession::Type(const std::string& path, const std::string& text) {
    Tap(path);
    if (!app_->Events().FocusedField())
        throw std::runtime_error("'" + path + "' took no focus");
    app_->Events().PostText(text);
    app_->StepHeadless();
    app_->Events().PostSubmit();
    app_->StepHeadless();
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

}  // namespace shrine::e2e
