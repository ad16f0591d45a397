#include "server/ShrineServer.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>

#include "server/ApiService.h"
#include "server/ClientAddress.h"
#include "server/DataFolder.h"
#include "server/Database.h"
#include "server/DatabaseUrl.h"
#include "server/DemoContent.h"
#include "server/FortuneTable.h"
#include "server/HttpServer.h"
#include "server/Metrics.h"
#include "server/MetricsServer.h"
#include "server/NameKeys.h"
#include "server/RequestLog.h"
#include "server/Schema.h"
#include "server/Secrets.h"
#include "server/Settings.h"
#include "server/StaticSite.h"
#include "server/TlsFiles.h"

namespace shrine_server {

namespace {

// Where `--lan` hands out the CA certificate.
constexpr std::string_view kAuthorityPath = "/ca.crt";

// Descriptors kept for the database, the log and the TLS files.
constexpr size_t kReservedDescriptors = 64;

// Raises the soft descriptor limit to the hard one and leaves the reserve out.
size_t ConnectionRoom() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 1024 - kReservedDescriptors;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    const size_t descriptors = limit.rlim_cur == RLIM_INFINITY ? 1 << 20 : limit.rlim_cur;
    return std::max<size_t>(16, descriptors - std::min(descriptors, kReservedDescriptors));
}

// Writes never hold a thread (they wait for their commit elsewhere), so a thread per CPU
// keeps every CPU busy without threads competing for one.
int AvailableCpus() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) {
        return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    return std::max(1, CPU_COUNT(&cpus));
}

// Says what a check of the TLS files changed.
void ReportTls(TlsFiles::Outcome outcome, const TlsFiles& files) {
    switch (outcome) {
        case TlsFiles::Outcome::RenewedServer:
            std::fprintf(stderr, "shrine-server: made a new server certificate %s\n",
                         files.ServerCertificate().c_str());
            break;
        case TlsFiles::Outcome::NewAuthority:
            std::fprintf(stderr, "shrine-server: made a new local CA; clients must now trust %s\n",
                         files.CaCertificate().c_str());
            break;
        case TlsFiles::Outcome::Kept:
        case TlsFiles::Outcome::Created:
            break;
    }
}

}  // namespace

struct ShrineServer::Impl {
    explicit Impl(ServerOptions opts)
        : options(std::move(opts)),
          log(options.requestLog),
          tls(options.dataDir, options.lanAddresses),
          database(options.Database().Open()),
          fortunes(FortuneTable::Load(options.fortuneFile)),
          api(*database, fortunes, options.testClock),
          metrics(ApiService::Endpoints()) {
        if (!options.trustedProxy.empty()) {
            trustedProxy = ClientAddress::Canonical(options.trustedProxy);
            if (!trustedProxy) {
                throw std::runtime_error("--trusted-proxy takes an IP address, not " +
                                         options.trustedProxy);
            }
            // Every local process connects from there: trusted, any of them could forge.
            if (*trustedProxy == "127.0.0.1" || *trustedProxy == "::1") {
                throw std::runtime_error(
                    "--trusted-proxy " + *trustedProxy +
                    " is where every local process connects from; give the proxy a loopback "
                    "address of its own (nginx: proxy_bind 127.0.0.2) and name that");
            }
        }
        if (!options.siteDir.empty()) {
            site.emplace(options.siteDir);
        }
    }
    ~Impl() {
        if (monitor) {
            monitor->Stop();
        }
        if (http) {
            http->Stop();
        }
        // Writes still queued reply to the sessions and use the api: both stay until the
        // database has run its queue dry and its writers have ended. (Waiting for one more
        // write would not do: on PostgreSQL several writers run at once.)
        database.reset();
        http.reset();
    }

    std::optional<HttpAnswer> Handle(const HttpRequest& request, const LaterReply& later);
    HttpAnswer Authority() const;
    std::string MetricsText();
    bool Healthy();
    // The address the limits per client count by.
    std::string Client(const HttpRequest& request) const;

    ServerOptions options;
    RequestLog log;
    TlsFiles tls;
    std::unique_ptr<Database> database;
    FortuneTable fortunes;
    ApiService api;
    Metrics metrics;
    std::optional<StaticSite> site;
    std::unique_ptr<HttpServer> http;
    std::unique_ptr<MetricsServer> monitor;
    std::atomic<bool> serving{false};
    // The canonical address of the load balancer, if there is one.
    std::optional<std::string> trustedProxy;
};

std::string ShrineServer::Impl::Client(const HttpRequest& request) const {
    // Only the one address named: on loopback every local process could otherwise speak
    // for any client.
    if (!trustedProxy || request.forwardedFor.empty() ||
        ClientAddress::Canonical(request.peer) != trustedProxy) {
        return ClientAddress::Key(request.peer);
    }
    // The proxy appends the address it took the connection from: the last entry is its own
    // word, anything before it the client's.
    std::string_view forwarded = request.forwardedFor;
    const size_t comma = forwarded.rfind(',');
    if (comma != std::string_view::npos) {
        forwarded.remove_prefix(comma + 1);
    }
    while (!forwarded.empty() && (forwarded.front() == ' ' || forwarded.front() == '\t')) {
        forwarded.remove_prefix(1);
    }
    while (!forwarded.empty() && (forwarded.back() == ' ' || forwarded.back() == '\t')) {
        forwarded.remove_suffix(1);
    }
    // Anything but an address counts as the proxy's own request.
    return ClientAddress::Key(ClientAddress::Canonical(forwarded) ? forwarded : request.peer);
}

// The CA's certificate only, never its key: a phone on the network installs it from here.
HttpAnswer ShrineServer::Impl::Authority() const {
    HttpAnswer answer{.body = tls.CaCertificateDer(), .contentType = "application/x-x509-ca-cert"};
    answer.headers.emplace_back("Cache-Control", "no-cache");
    answer.headers.emplace_back("Content-Disposition",
                                "attachment; filename=\"omikuji-shrine-ca.crt\"");
    return answer;
}

std::optional<HttpAnswer> ShrineServer::Impl::Handle(const HttpRequest& request,
                                                     const LaterReply& later) {
    const auto start = std::chrono::steady_clock::now();
    // Other methods there are the site's (or the API's) to refuse.
    const bool authority =
        !options.lanAddresses.empty() && request.path == kAuthorityPath && request.method == "GET";
    if (authority || (site && !request.path.starts_with("/api/"))) {
        HttpAnswer answer = authority ? Authority() : site->Serve(request);
        if (log.Enabled()) {
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            log.Served(request.path, answer.status, request.id, -1, took.count(), {});
        }
        return answer;
    }
    // Logs and counts the request and turns the reply into the connection's answer.
    auto finish = [this, start, id = request.id](std::string_view path, ApiReply reply) {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const int status = reply.drop ? 0 : reply.status;
        if (log.Enabled()) {
            log.Served(path, status, id, reply.code, took.count() * 1000, reply.note);
        }
        metrics.Served(path.substr(std::min(path.size(), ApiService::kBasePath.size())), status,
                       took.count());
        return HttpAnswer{reply.status, std::move(reply.body), std::move(reply.contentType),
                          reply.drop, reply.hold};
    };
    try {
        auto reply = api.Handle(request.method, request.path, request.body, Client(request),
                                [finish, later, path = request.path](ApiReply reply) {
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
    DataFolder::Prepare(options.dataDir);
    // It holds mail addresses; SQLite gives its journal files the same mode.
    if (const auto file = options.Database().SqliteFile()) {
        DataFolder::CreateOwnerOnly(*file);
    }
    impl_ = std::make_unique<Impl>(std::move(options));
}

ShrineServer::~ShrineServer() = default;

int ShrineServer::Start() {
    Impl& impl = *impl_;
    ReportTls(impl.tls.EnsureCreated(), impl.tls);
    Schema::Migrate(*impl.database);
    NameKeys::FillMissing(*impl.database);
    {
        auto connection = impl.database->Acquire();
        DemoContent::SeedOnce(*impl.database,
                              Settings::Load(*connection).Now(impl.options.testClock));
    }
    HttpLimits limits = impl.options.http;
    limits.maxBody = ApiService::kMaxBody;
    limits.uncappedClient = impl.options.trustedProxy;
    if (limits.maxConnections == 0) {
        limits.maxConnections = ConnectionRoom();
    }
    if (limits.threads <= 0) {
        limits.threads = AvailableCpus();
    }
    impl.http = std::make_unique<HttpServer>(
        limits, TlsCredentials{impl.tls.ServerCertificate(), impl.tls.ServerKey()},
        [&impl](const HttpRequest& request, const LaterReply& later) {
            return impl.Handle(request, later);
        },
        [&impl](std::string_view target, int status, std::string_view why, std::string_view id) {
            impl.log.Refused(target, status, id, why);
            impl.metrics.Served("refused", status, 0);
        });
    const int port = impl.http->Start(impl.options.host, impl.options.port);
    impl.serving = true;
    if (impl.options.metricsPort >= 0) {
        impl.monitor = std::make_unique<MetricsServer>([&impl] { return impl.MetricsText(); },
                                                       [&impl] { return impl.Healthy(); });
        metricsPort_ = impl.monitor->Start(impl.options.metricsHost, impl.options.metricsPort);
    }
    return port;
}

std::string ShrineServer::Impl::MetricsText() {
    const DatabaseStats stats = database->Stats();
    MetricsReadings readings{stats.queuedWrites, stats.idleReaders,  stats.busyReaders, 0,
                             api.StateLoads(),   api.RankingLoads(), stats.roundTrips};
    for (const size_t open : http->ConnectionsPerThread()) {
        readings.openConnections += open;
    }
    return metrics.Text(readings);
}

bool ShrineServer::Impl::Healthy() {
    if (!serving) {
        return false;
    }
    try {
        auto connection = database->Acquire();
        return connection->Query("SELECT 1").Step();
    } catch (const std::exception&) {
        return false;
    }
}

void ShrineServer::RefreshTls() {
    Impl& impl = *impl_;
    ReportTls(impl.tls.EnsureCreated(), impl.tls);
    impl.http->ReloadTls({impl.tls.ServerCertificate(), impl.tls.ServerKey()});
}

void ShrineServer::Stop() {
    if (impl_ && impl_->http) {
        impl_->serving = false;
        impl_->http->Stop();
    }
}

std::vector<size_t> ShrineServer::ConnectionsPerThread() const {
    return impl_->http ? impl_->http->ConnectionsPerThread() : std::vector<size_t>();
}

}  // namespace shrine_server
