#pragma once
// The real game, headless on the manual clock, pointed at a server, with a store
// of its own. A frame with requests in flight waits for their replies, so every run
// takes the same frames whatever the machine's speed.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "tests/support/GameServerOverride.h"

namespace shrine::test {

class GameSession {
  public:
    // server: the API's base URL, trusted through caFile. dataDir is the device: a second
    // session on the same folder is the same player.
    GameSession(const std::string& server, const std::filesystem::path& caFile,
                const std::filesystem::path& dataDir);
    ~GameSession();

    void Run(float seconds);
    // Taps an active object through the pointer, as a player would.
    void Tap(const std::string& path);
    void Tap(const engine::GameObject& object);
    void Type(const std::string& path, const std::string& text);
    // From the title screen: the terms panel's consent with a typed name.
    void ConsentAs(const std::string& name);
    engine::GameObject* Find(const std::string& path) const;
    bool Active(const std::string& path) const;
    std::string TextOf(const std::string& path) const;
    std::string Scene() const;
    // Clip names started on the effects and music sources since the session began.
    std::vector<std::string> Played() const;
    // Runs a script file of the headless runner; returns its exit status.
    int RunScript(const std::filesystem::path& script, const std::filesystem::path& screenshots);

    GameApp& App() { return *app_; }
    const engine::LogCapture& Log() const { return log_; }

  private:
    engine::GameObject& FindActive(const std::string& path) const;

    engine::LogCapture log_;
    GameServerOverride server_;
    std::unique_ptr<GameApp> app_;
};

}  // namespace shrine::test
