#include "server/ShrineServer.h"

#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "server/ApiService.h"
#include "server/Database.h"
#include "server/DemoContent.h"
#include "server/EventLoop.h"
#include "server/FortuneTable.h"
#include "server/Schema.h"
#include "server/Secrets.h"
#include "server/Settings.h"
#include "server/TlsFiles.h"

namespace shrine_server {

namespace {

// One line per request: time, path, HTTP status, result code, duration. Never a body,
// a token or a mail address: those only travel in bodies.
void LogRequest(std::string_view path, const ApiReply& reply, double milliseconds) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    char line[512];
    const int length =
        std::snprintf(line, sizeof line, "%s %.*s %d code=%d %.3fms%s%.120s\n", stamp,
                      static_cast<int>(std::min<size_t>(path.size(), 200)), path.data(),
                      reply.drop ? 0 : reply.status, reply.code, milliseconds,
                      reply.note.empty() ? "" : " ", reply.note.c_str());
    std::fwrite(line, 1, static_cast<size_t>(std::min<int>(length, sizeof line - 1)), stderr);
}

std::string TlsError() {
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return text;
}

struct TlsContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};

std::unique_ptr<SSL_CTX, TlsContextFree> MakeTlsContext(const TlsFiles& files) {
    std::unique_ptr<SSL_CTX, TlsContextFree> context(SSL_CTX_new(TLS_server_method()));
    SSL_CTX* tls = context.get();
    if (!tls || SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate_chain_file(tls, files.ServerCertificate().c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls, files.ServerKey().c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(tls) != 1) {
        throw std::runtime_error("TLS set-up failed with " + files.ServerCertificate().string() +
                                 ": " + TlsError());
    }
    SSL_CTX_set_options(
        tls, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    // Writes go out as far as the socket takes them; the rest is offered again later
    // from the same buffer, which may have moved.
    SSL_CTX_set_mode(tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // A record's header and body in one read() instead of two. Safe with edge-triggered
    // polling because a connection reads on until the socket and OpenSSL's buffer are empty.
    SSL_CTX_set_read_ahead(tls, 1);
    return context;
}

// A non-blocking listening socket; port 0 picks a free one. Returns the socket and port.
std::pair<int, int> Listen(const std::string& host, int port) {
    const std::string where = host + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        throw std::runtime_error("cannot listen on " + where + ": unknown address");
    }
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            continue;
        }
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // A wide backlog, so a burst of new connections is not held back a second.
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) {
        throw std::runtime_error("cannot listen on " + where);
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    int boundPort = port;
    if (bound.ss_family == AF_INET) {
        boundPort = ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    } else if (bound.ss_family == AF_INET6) {
        boundPort = ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    }
    return {fd, boundPort};
}

}  // namespace

struct ShrineServer::Impl {
    explicit Impl(ServerOptions opts)
        : options(std::move(opts)),
          tls(options.dataDir),
          database(options.DatabaseFile().string()),
          fortunes(FortuneTable::Load(options.fortuneFile)),
          api(database, fortunes, options.testClock) {}
    ~Impl() {
        for (auto& loop : loops) {
            loop->Stop();
            loop->Join();
        }
        // Writes still in the writer's queue reply to the loops and use the api: both stay
        // until the queue has run dry.
        try {
            database.Write([](Connection&) {});
        } catch (const DatabaseError& error) {
            std::fprintf(stderr, "shrine-server: finishing the last writes: %s\n", error.what());
        }
        loops.clear();
        if (listenFd >= 0) {
            ::close(listenFd);
        }
    }

    std::optional<HttpAnswer> Handle(const HttpRequest& request, const LaterReply& later);

    ServerOptions options;
    TlsFiles tls;
    Database database;
    FortuneTable fortunes;
    ApiService api;
    std::unique_ptr<SSL_CTX, TlsContextFree> tlsContext;
    int listenFd = -1;
    std::vector<std::unique_ptr<EventLoop>> loops;
};

std::optional<HttpAnswer> ShrineServer::Impl::Handle(const HttpRequest& request,
                                                     const LaterReply& later) {
    const auto start = std::chrono::steady_clock::now();
    // Logs the request and turns the reply into the connection's answer.
    auto finish = [this, start](std::string_view path, ApiReply reply) {
        if (options.logRequests) {
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            LogRequest(path, reply, took.count());
        }
        return HttpAnswer{reply.status, std::move(reply.body), std::move(reply.contentType),
                          reply.drop, reply.hold};
    };
    try {
        auto reply = api.Handle(request.method, request.path, request.body,
                                [finish, later, path = std::string(request.path)](ApiReply reply) {
                                    later(finish(path, std::move(reply)));
                                });
        if (!reply) {
            return std::nullopt;
        }
        return finish(request.path, std::move(*reply));
    } catch (const std::exception& error) {
        return finish(request.path, ApiService::InternalError(error));
    }
}

ShrineServer::ShrineServer(ServerOptions options) {
    // OpenSSL writes to sockets with plain write(): a peer that went away must be an error
    // to handle, not a signal that ends the process.
    std::signal(SIGPIPE, SIG_IGN);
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
    impl.tlsContext = MakeTlsContext(impl.tls);
    const auto [fd, port] = Listen(impl.options.host, impl.options.port);
    impl.listenFd = fd;
    // The socket already listens, so connections made before the loops run wait in the
    // backlog.
    const int loopCount = std::max(1, impl.options.workers);
    for (int i = 0; i < loopCount; ++i) {
        impl.loops.push_back(std::make_unique<EventLoop>(
            fd, impl.tlsContext.get(), ApiService::kMaxBody,
            [&impl](const HttpRequest& request, const LaterReply& later) {
                return impl.Handle(request, later);
            }));
        impl.loops.back()->Start();
    }
    return port;
}

void ShrineServer::Wait() {
    for (auto& loop : impl_->loops) {
        loop->Join();
    }
}

void ShrineServer::Stop() {
    if (!impl_) {
        return;
    }
    for (auto& loop : impl_->loops) {
        loop->Stop();
    }
    Wait();
}

}  // namespace shrine_server
