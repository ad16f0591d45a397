#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/DatabaseUrl.h"
#include "server/HttpServer.h"

namespace shrine_server {

struct ServerOptions {
    std::filesystem::path dataDir;
    std::string host = "127.0.0.1";
    // 0 picks a free port (tests).
    int port = 8443;
    // Honour the frozen clock that "admin clock set" stores; never in production.
    bool testClock = false;
    std::filesystem::path fortuneFile = SHRINE_FORTUNE_FILE;
    // The load balancer in front: from this address only, the last X-Forwarded-For entry
    // names the client, whose address the limits against abuse count by.
    std::string trustedProxy;
    // The operators' listener for /metrics and /health; a port below 0 for none.
    std::string metricsHost = "127.0.0.1";
    int metricsPort = -1;
    // The web build's folder, served at / beside /api/ (none when empty).
    std::filesystem::path siteDir;
    // Private network addresses (`serve --lan`) that the certificate names besides the
    // loopback ones, so that phones on the same network open the site there; the server
    // then also hands them its CA at /ca.crt. Anything outside the private ranges is refused.
    std::vector<std::string> lanAddresses;
    // Where the request log goes; null for none.
    std::FILE* requestLog = stderr;
    // Threads, deadlines and sizes of the HTTP layer. A maxConnections of 0 takes what the
    // descriptor limit leaves room for, 0 threads one per CPU the process may run on.
    HttpLimits http{.maxConnections = 0, .threads = 0};

    // $XDG_DATA_HOME/shrine-server, else ~/.local/share/shrine-server; none when neither
    // variable gives a folder.
    static std::optional<std::filesystem::path> DefaultDataDir();
    std::filesystem::path DatabaseFile() const { return dataDir / "shrine.db"; }
    // --database; without it the SQLite file in the data folder.
    std::optional<DatabaseUrl> database;
    DatabaseUrl Database() const { return database.value_or(DatabaseUrl::Sqlite(DatabaseFile())); }
};

}  // namespace shrine_server
