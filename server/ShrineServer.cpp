#include "server/ShrineServer.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "server/ApiService.h"
#include "server/Database.h"
#include "server/DemoContent.h"
#include "server/FortuneTable.h"
#include "server/Schema.h"
#include "server/Secrets.h"
#include "server/Settings.h"
#include "server/TlsFiles.h"

namespace shrine_server {

namespace {

// One line per request: time, path, HTTP status, result code, duration. Never a body,
// a token or a mail address: those only travel in bodies.
void LogRequest(const std::string& path, const ApiReply& reply, double milliseconds) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    char line[512];
    const int length =
        std::snprintf(line, sizeof line, "%s %.200s %d code=%d %.3fms%s%.120s\n", stamp,
                      path.c_str(), reply.drop ? 0 : reply.status, reply.code, milliseconds,
                      reply.note.empty() ? "" : " ", reply.note.c_str());
    std::fwrite(line, 1, static_cast<size_t>(std::min<int>(length, sizeof line - 1)), stderr);
}

}  // namespace

struct ShrineServer::Impl {
    explicit Impl(ServerOptions opts)
        : options(std::move(opts)),
          tls(options.dataDir),
          database(options.DatabaseFile().string()),
          fortunes(FortuneTable::Load(options.fortuneFile)),
          api(database, fortunes, options.testClock) {}

    ServerOptions options;
    TlsFiles tls;
    Database database;
    FortuneTable fortunes;
    ApiService api;
    std::unique_ptr<httplib::SSLServer> http;
};

ShrineServer::ShrineServer(ServerOptions options) {
    Secrets::Initialise();
    std::filesystem::create_directories(options.dataDir);
    ::chmod(options.dataDir.c_str(), 0700);
    impl_ = std::make_unique<Impl>(std::move(options));
}

ShrineServer::~ShrineServer() {
    Stop();
}

int ShrineServer::Start() {
    Impl& impl = *impl_;
    impl.tls.EnsureCreated();
    Schema::Migrate(impl.database);
    {
        auto connection = impl.database.Acquire();
        DemoContent::SeedOnce(impl.database,
                              Settings::Load(*connection).Now(impl.options.testClock));
    }

    impl.http = std::make_unique<httplib::SSLServer>(impl.tls.ServerCertificate().c_str(),
                                                     impl.tls.ServerKey().c_str());
    auto& http = *impl.http;
    if (!http.is_valid()) {
        throw std::runtime_error("TLS set-up failed with " + impl.tls.ServerCertificate().string());
    }
    SSL_CTX_set_min_proto_version(http.ssl_context(), TLS1_2_VERSION);
    http.set_tcp_nodelay(true);
    // httplib listens with a backlog of 5: a burst of new connections would lose SYNs and
    // wait a second for the retry. Keep the listening socket to widen it after the bind.
    auto listenFd = std::make_shared<int>(-1);
    http.set_socket_options([listenFd](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listenFd = sock;
    });
    http.set_keep_alive_max_count(100000);
    http.set_payload_max_length(ApiService::kMaxBody);
    const int workers = impl.options.workers;
    http.new_task_queue = [workers] {
        return new httplib::ThreadPool(static_cast<size_t>(workers));
    };

    const bool logRequests = impl.options.logRequests;
    auto handler = [&impl, logRequests](const httplib::Request& req, httplib::Response& res) {
        const auto start = std::chrono::steady_clock::now();
        ApiReply reply;
        try {
            reply = impl.api.Handle(req.method, req.path, req.body);
        } catch (const std::exception& error) {
            reply = ApiReply{
                500, R"({"error":"internal error"})", "application/json", -1, false, error.what()};
        }
        if (reply.drop) {
            ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
        }
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType);
        if (logRequests) {
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            LogRequest(req.path, reply, took.count());
        }
    };
    // Other methods reach the API too, which answers them 405 (or 404).
    http.Post(".*", handler);
    http.Get(".*", handler);
    http.Put(".*", handler);
    http.Delete(".*", handler);
    http.Patch(".*", handler);
    http.Options(".*", handler);
    // Too-large bodies never reach the handler; give them a JSON reply all the same.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            res.set_content(R"({"error":"status )" + std::to_string(res.status) + R"("})",
                            "application/json");
        }
    });

    int port = impl.options.port;
    if (port == 0) {
        port = http.bind_to_any_port(impl.options.host);
    } else if (!http.bind_to_port(impl.options.host, port)) {
        port = -1;
    }
    if (port <= 0) {
        throw std::runtime_error("cannot listen on " + impl.options.host + ":" +
                                 std::to_string(impl.options.port));
    }
    if (*listenFd >= 0) ::listen(*listenFd, SOMAXCONN);
    // The socket already listens, so connections made before the loop starts wait in
    // the backlog.
    thread_ = std::thread([&http] { http.listen_after_bind(); });
    return port;
}

void ShrineServer::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ShrineServer::Stop() {
    if (impl_ && impl_->http) {
        impl_->http->stop();
    }
    Wait();
}

}  // namespace shrine_server
