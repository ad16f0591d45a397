// shrine-server: the reference game server of Omikuji Shrine.
//   shrine-server serve [--data-dir DIR] [--database URL] [--listen HOST:PORT] [--lan]
//                       [--test-clock]
//   shrine-server admin [--data-dir DIR] [--database URL] COMMAND ...

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/AdminCommands.h"
#include "server/DataFolder.h"
#include "server/Database.h"
#include "server/DatabaseUrl.h"
#include "server/PrivateNetwork.h"
#include "server/Schema.h"
#include "server/Secrets.h"
#include "server/ShrineServer.h"
#include "server/SqliteBackup.h"
#include "server/TlsFiles.h"

namespace {

using shrine_server::ServerOptions;

const char* kUsage =
    "usage: shrine-server serve [--data-dir DIR] [--database URL] [--listen HOST:PORT]\n"
    "                           [--fortunes FILE] [--max-connections N] [--trusted-proxy ADDRESS]\n"
    "                           [--max-connections-per-client N] [--metrics-listen HOST:PORT]\n"
    "                           [--site DIR] [--lan] [--test-clock] [--quiet]\n"
    "       shrine-server admin [--data-dir DIR] [--database URL] COMMAND\n"
    "                                                  (shrine-server admin help)\n"
    "URL: sqlite:PATH (default: shrine.db in the data folder) or postgresql://...\n";

// The certificate is looked at this often while serving, and renewed when due.
constexpr int kTlsCheckSeconds = 3600;

// HOST:PORT into its parts; false when there is no colon.
bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    // The last colon is the one that splits, so an IPv6 host in brackets stays whole: "[::1]:8443"
    // gives "[::1]" and 8443.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    host = text.substr(0, colon);
    // Throws when no number follows, as in "localhost:"; main catches that and exits with 1, not
    // the 2 used for a missing colon.
    port = std::stoi(text.substr(colon + 1));
    return true;
}

// What a phone on the network opens, and how it comes to trust the server first.
void PrintLan(const ServerOptions& options, int port) {
    const std::string fingerprint = shrine_server::TlsFiles(options.dataDir).CaFingerprint();
    std::cerr << "shrine-server: phones on this network (README: a phone on the same network)\n";
    for (const std::string& address : options.lanAddresses) {
        // An IPv6 address has colons of its own and needs brackets in a URL, or they would run
        // into the port.
        const std::string origin =
            "https://" + (address.find(':') == std::string::npos ? address : "[" + address + "]") +
            ":" + std::to_string(port);
        std::cerr << "  trust the CA " << origin << "/ca.crt, then open " << origin << "/\n";
    }
    std::cerr << "  the CA's SHA-256 fingerprint, to compare on the phone: " << fingerprint
              << "\n  (the same file: " << (options.dataDir / "ca.pem").string() << ")\n";
}

// Reads the options, starts the server and stays in the signal loop until told to stop. Gives 2
// for bad arguments it finds itself and 0 after a stop; exceptions that leave it become 1 in main.
// The options are a copy, so changes stay here.
int Serve(ServerOptions options, std::vector<std::string> args) {
    bool lan = false;
    bool listenGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but comes last matches no branch below and ends as an
        // unknown argument.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--listen" && hasValue) {
            listenGiven = true;
            if (!SplitHostPort(args[++i], options.host, options.port)) {
                std::cerr << "serve: --listen takes HOST:PORT\n";
                return 2;
            }
        } else if (arg == "--metrics-listen" && hasValue) {
            if (!SplitHostPort(args[++i], options.metricsHost, options.metricsPort)) {
                std::cerr << "serve: --metrics-listen takes HOST:PORT\n";
                return 2;
            }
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
        } else if (arg == "--max-connections-per-client" && hasValue) {
            options.http.maxConnectionsPerClient = std::stoul(args[++i]);
        } else if (arg == "--quiet") {
            options.requestLog = nullptr;
        } else if (arg == "--lan") {
            // Only noted here and acted on after the loop, so --lan and --listen may come in
            // either order.
            lan = true;
        } else {
            std::cerr << "serve: unknown argument " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (lan) {
        // Every IPv4 address unless told otherwise; the certificate names the private ones.
        if (!listenGiven) {
            options.host = "0.0.0.0";
        }
        try {
            // Must be filled before the server is built from the options below. An
            // invalid_argument here counts as a bad argument, so it ends with 2.
            options.lanAddresses = shrine_server::PrivateNetwork::ForListener(
                options.host, shrine_server::PrivateNetwork::AddressesOfThisMachine());
        } catch (const std::invalid_argument& error) {
            std::cerr << "serve: " << error.what() << "\n";
            return 2;
        }
    }
    // Blocked before any thread starts, so only the sigwait below ever sees them and the
    // shutdown runs on the main thread, not in a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Left unblocked, SIGHUP would by default end the process instead of asking for a fresh look
    // at the certificate.
    sigaddset(&stopSignals, SIGHUP);
    // Threads inherit the mask of the thread that starts them, so this must come before the server
    // is built and started.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    shrine_server::ShrineServer server(options);
    const int port = server.Start();
    std::cerr << "shrine-server listening on https://" << options.host << ":" << port
              << "/api/ (data " << options.dataDir.string() << ")\n";
    if (server.MetricsPort() > 0) {
        std::cerr << "shrine-server metrics on http://" << options.metricsHost << ":"
                  << server.MetricsPort() << "/metrics and /health\n";
    }
    if (lan) {
        PrintLan(options, port);
    }
    // SIGHUP, or an hour gone by: the certificate is renewed if due and read again (so
    // that one an operator put in the data folder takes effect without a restart).
    for (;;) {
        // The hour starts anew on each round, so a SIGHUP also puts off the next timed check.
        const timespec wait{kTlsCheckSeconds, 0};
        // Gives the signal number, or -1: EAGAIN means the time ran out, and after another error
        // such as EINTR the loop just waits again.
        const int signal = sigtimedwait(&stopSignals, nullptr, &wait);
        if (signal == SIGINT || signal == SIGTERM) {
            break;
        }
        if (signal == SIGHUP || (signal < 0 && errno == EAGAIN)) {
            // A failed renewal must not take down a running server: the error is printed and the
            // loop goes on, to try again at the next SIGHUP or hour.
            try {
                server.RefreshTls();
            } catch (const std::exception& error) {
                std::cerr << "shrine-server: kept the old certificate: " << error.what() << "\n";
            }
        }
    }
    std::cerr << "shrine-server stopping\n";
    server.Stop();
    return 0;
}

// Before a database is opened: the backup becomes the database.
int Restore(const ServerOptions& options, const shrine_server::DatabaseUrl& url,
            const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "admin: restore takes the backup FILE\n";
        return 2;
    }
    const auto file = url.SqliteFile();
    if (!file) {
        std::cerr << "admin: restore puts SQLite backups back; for PostgreSQL use pg_restore "
                     "(README)\n";
        return 2;
    }
    // A database path that is a bare file name has an empty parent; the data folder is prepared in
    // that case.
    shrine_server::DataFolder::Prepare(file->parent_path().empty() ? options.dataDir
                                                                   : file->parent_path());
    shrine_server::SqliteBackup::Restore(args[1], *file);
    shrine_server::Secrets::Initialise();
    // Same order as in Admin: secrets first, then open and migrate. The handle from Open is a
    // temporary and lives just for this statement.
    shrine_server::Schema::Migrate(*url.Open());
    std::cout << "restored " << args[1] << " into " << file->string() << "\n";
    return 0;
}

int Admin(const ServerOptions& options, const std::vector<std::string>& args) {
    // Handled before the database is looked up, so help works without one. No command at all
    // prints the same text but gives 2.
    if (args.empty() || args.front() == "help") {
        std::cout << shrine_server::AdminCommands::Usage();
        return args.empty() ? 2 : 0;
    }
    const shrine_server::DatabaseUrl url = options.Database();
    // Comes before the check for an existing file, because a restore may be what creates it.
    if (args.front() == "restore") {
        return Restore(options, url, args);
    }
    // Stops before Open, with a hint, when the SQLite file is not there. A URL that names no
    // SQLite file skips the check, as there is no path to look for.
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
    // A copy, because the erase below shifts the arguments and a reference to the front would then
    // name another one.
    const std::string mode = args.front();
    args.erase(args.begin());
    ServerOptions options;
    // May stay empty for now: the check below comes after the options, so --data-dir can still
    // fill it.
    options.dataDir = ServerOptions::DefaultDataDir().value_or(std::filesystem::path());
    try {
        // Takes the shared options as long as they come first, and stops at the first other
        // argument. Serve knows both again in its own loop; Admin does not, so there they must
        // stand before the command.
        while (args.size() >= 2 && (args.front() == "--data-dir" || args.front() == "--database")) {
            if (args.front() == "--data-dir") {
                options.dataDir = args[1];
            } else {
                options.database = shrine_server::DatabaseUrl::Parse(args[1]);
            }
            args.erase(args.begin(), args.begin() + 2);
        }
        if (options.dataDir.empty())
            throw std::runtime_error(
                "no data folder: neither XDG_DATA_HOME nor HOME is set; "
                "give one with --data-dir");
        return mode == "serve" ? Serve(options, args) : Admin(options, args);
    } catch (const std::exception& error) {
        std::cerr << "shrine-server " << mode << ": " << error.what() << "\n";
        return 1;
    }
}
