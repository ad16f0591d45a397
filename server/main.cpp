// shrine-server: the reference game server of Omikuji Shrine.
//   shrine-server serve [--data-dir DIR] [--database URL] [--listen HOST:PORT] [--test-clock]
//   shrine-server admin [--data-dir DIR] [--database URL] COMMAND ...

#include <pthread.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/AdminCommands.h"
#include "server/Database.h"
#include "server/DatabaseUrl.h"
#include "server/Schema.h"
#include "server/Secrets.h"
#include "server/ShrineServer.h"

namespace {

using shrine_server::ServerOptions;

const char* kUsage =
    "usage: shrine-server serve [--data-dir DIR] [--database URL] [--listen HOST:PORT]\n"
    "                           [--fortunes FILE] [--max-connections N] [--trusted-proxy ADDRESS]\n"
    "                           [--site DIR] [--test-clock] [--quiet]\n"
    "       shrine-server admin [--data-dir DIR] [--database URL] COMMAND\n"
    "                                                  (shrine-server admin help)\n"
    "URL: sqlite:PATH (default: shrine.db in the data folder) or postgresql://...\n";

int Serve(ServerOptions options, std::vector<std::string> args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--listen" && hasValue) {
            const std::string listen = args[++i];
            const size_t colon = listen.rfind(':');
            if (colon == std::string::npos) {
                std::cerr << "serve: --listen takes HOST:PORT\n";
                return 2;
            }
            options.host = listen.substr(0, colon);
            options.port = std::stoi(listen.substr(colon + 1));
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = args[++i];
        } else if (arg == "--database" && hasValue) {
            options.database = shrine_server::DatabaseUrl::Parse(args[++i]);
        } else if (arg == "--trusted-proxy" && hasValue) {
            options.trustedProxy = args[++i];
        } else if (arg == "--site" && hasValue) {
            options.siteDir = args[++i];
        } else if (arg == "--fortunes" && hasValue) {
            options.fortuneFile = args[++i];
        } else if (arg == "--test-clock") {
            options.testClock = true;
        } else if (arg == "--max-connections" && hasValue) {
            options.http.maxConnections = std::stoul(args[++i]);
        } else if (arg == "--quiet") {
            options.requestLog = nullptr;
        } else {
            std::cerr << "serve: unknown argument " << arg << "\n" << kUsage;
            return 2;
        }
    }
    // Blocked before any thread starts, so only the sigwait below ever sees them and the
    // shutdown runs on the main thread, not in a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    shrine_server::ShrineServer server(options);
    const int port = server.Start();
    std::cerr << "shrine-server listening on https://" << options.host << ":" << port
              << "/api/ (data " << options.dataDir.string() << ")\n";
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::cerr << "shrine-server stopping\n";
    server.Stop();
    return 0;
}

int Admin(const ServerOptions& options, const std::vector<std::string>& args) {
    if (args.empty() || args.front() == "help") {
        std::cout << shrine_server::AdminCommands::Usage();
        return args.empty() ? 2 : 0;
    }
    const shrine_server::DatabaseUrl url = options.Database();
    if (url.SqliteFile() && !std::filesystem::exists(*url.SqliteFile())) {
        std::cerr << "admin: no database at " << url.SqliteFile()->string()
                  << "; start the server once with the same --data-dir or --database\n";
        return 1;
    }
    shrine_server::Secrets::Initialise();
    const auto database = url.Open();
    shrine_server::Schema::Migrate(*database);
    return shrine_server::AdminCommands(*database).Run(args, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || (args.front() != "serve" && args.front() != "admin")) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string mode = args.front();
    args.erase(args.begin());
    ServerOptions options;
    options.dataDir = ServerOptions::DefaultDataDir().value_or(std::filesystem::path());
    try {
        while (args.size() >= 2 && (args.front() == "--data-dir" || args.front() == "--database")) {
            if (args.front() == "--data-dir") {
                options.dataDir = args[1];
            } else {
                options.database = shrine_server::DatabaseUrl::Parse(args[1]);
            }
            args.erase(args.begin(), args.begin() + 2);
        }
        if (options.dataDir.empty())
            throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set; "
                                     "give one with --data-dir");
        return mode == "serve" ? Serve(options, args) : Admin(options, args);
    } catch (const std::exception& error) {
        std::cerr << "shrine-server " << mode << ": " << error.what() << "\n";
        return 1;
    }
}
