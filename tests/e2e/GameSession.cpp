/*
 * Runs the game headless for an end-to-end test: the constructor builds it on the given data
 * folder and hands it to HeadlessDriver, whose taps, typing and frame steps then play it.
 */
#include "tests/e2e/GameSession.h"

#include "app/ScriptRunner.h"
#include "engine/audio/RecordingAudioDevice.h"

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

// server_ is declared before app_, so the override exists before the game is built and outlasts
// it.
GameSession::GameSession(const std::string& server, const std::filesystem::path& caFile,
                         const std::filesystem::path& dataDir)
    : server_(server), app_(std::make_unique<GameApp>(Options(caFile, dataDir))) {
    Drive(*app_);
}

GameSession::~GameSession() = default;

void GameSession::ConsentAs(const std::string& name) {
    Tap("StartButton");
    Run(0.4f);
    Type("UserNameField", name);
    Tap("ConsentButton");
    Run(0.1f);
}

std::vector<std::string> GameSession::Played() const {
    std::vector<std::string> clips;
    for (const auto& event : app_->Recorder()->Events()) {
        // Other event kinds are skipped, and a clip started twice is listed twice, so callers can
        // count.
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
