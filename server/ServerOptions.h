#pragma once

#include <filesystem>
#include <string>

namespace shrine_server {

struct ServerOptions {
    std::filesystem::path dataDir;
    std::string host = "127.0.0.1";
    // 0 picks a free port (tests).
    int port = 8443;
    // Honour the frozen clock that "admin clock set" stores; never in production.
    bool testClock = false;
    std::filesystem::path fortuneFile = SHRINE_FORTUNE_FILE;
    bool logRequests = true;
    // Event-loop threads. A request runs to its end on one, waiting for its database
    // commit there, so this is also how many writes can share one commit.
    int workers = 8;

    // $XDG_DATA_HOME/shrine-server, else ~/.local/share/shrine-server.
    static std::filesystem::path DefaultDataDir();
    std::filesystem::path DatabaseFile() const { return dataDir / "shrine.db"; }
};

}  // namespace shrine_server
