#pragma once
// One server per test program (started on first use), a fresh device per test.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/http/HttpClient.h"
#include "engine/store/Prefs.h"
#include "engine/store/SecurePrefs.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

namespace shrine::test {

class E2eTest : public ::testing::Test {
  protected:
    // A fresh folder of this program's own, made before the server so that it goes after
    // it: the folder leaves with the program.
    static const std::filesystem::path& Root() {
        static const TempDir root;
        return root.Path();
    }
    static ServerProcess& Server() {
        static ServerProcess& server = []() -> ServerProcess& {
            static ServerProcess started(Root() / "server");
            // The game's manual clock runs far ahead of the server's: runs of simulated
            // seconds would be more than the server believes play reaches in the real time
            // they took.
            started.Admin({"limit", "set", "record-per-hour", "0"});
            started.Admin({"limit", "set", "coins-per-hour", "0"});
            return started;
        }();
        return server;
    }

    void SetUp() override {
        Server().TakeRequests();
        Server().Admin({"fault", "clear", "all"});
        Server().Admin({"maintenance", "off"});
    }
    void TearDown() override { game_.reset(); }

    // A device that never ran the game.
    std::filesystem::path NewDevice() {
        static int counter = 0;
        auto dir = Root() / ("device" + std::to_string(++counter));
        std::filesystem::remove_all(dir);
        return dir;
    }
    GameSession& Start(const std::filesystem::path& device) {
        game_.reset();
        game_ = std::make_unique<GameSession>(Server().BaseUrl(), Server().CaFile(), device);
        game_->Run(0.1f);
        return *game_;
    }
    GameSession& Game() { return *game_; }

    static std::string Secure(const std::string& key) {
        return engine::SecurePrefs::GetString(key);
    }
    // The server's "player show": each line's first word, and the rest of it.
    static std::map<std::string, std::string> PlayerShown(const std::string& idOrName) {
        std::map<std::string, std::string> fields;
        std::istringstream lines(Server().Admin({"player", "show", idOrName}));
        for (std::string line; std::getline(lines, line);) {
            const size_t space = line.find(' ');
            fields[line.substr(0, space)] =
                space == std::string::npos ? "" : line.substr(space + 1);
        }
        return fields;
    }

  private:
    std::unique_ptr<GameSession> game_;
};

using Requests = std::vector<std::string>;

// While it lives the game waits a second for a reply instead of ten, so a reply the server
// holds back times out quickly.
class ShortReplyTimeout {
  public:
    ShortReplyTimeout() { engine::HttpClient::Shared().SetMaxTimeout(std::chrono::seconds(1)); }
    ~ShortReplyTimeout() { engine::HttpClient::Shared().SetMaxTimeout({}); }
    ShortReplyTimeout(const ShortReplyTimeout&) = delete;
    ShortReplyTimeout& operator=(const ShortReplyTimeout&) = delete;
};

}  // namespace shrine::test
