#pragma once
// The real game, headless on the manual clock, pointed at a server, with a store
// of its own, driven as the script runner drives it. A frame with requests in flight waits
// for their replies, so every run takes the same frames whatever the machine's speed.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "tests/support/GameServerOverride.h"

namespace shrine::test {

class GameSession : public HeadlessDriver {
  public:
    // server: the API's base URL, trusted through caFile. dataDir is the device: a second
    // session on the same folder is the same player.
    GameSession(const std::string& server, const std::filesystem::path& caFile,
                const std::filesystem::path& dataDir);
    ~GameSession();

    // From the title screen: the terms panel's consent with a typed name.
    void ConsentAs(const std::string& name);
    // Clip names started on the effects and music sources since the session began.
    std::vector<std::string> Played() const;
    // Runs a script file of the headless runner; returns its exit status.
    int RunScript(const std::filesystem::path& script, const std::filesystem::path& screenshots);

    const engine::LogCapture& Log() const { return log_; }

  private:
    engine::LogCapture log_;
    GameServerOverride server_;
    std::unique_ptr<GameApp> app_;
};

}  // namespace shrine::test
