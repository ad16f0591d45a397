#include "server/HttpServer.h"

#include <malloc.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <sched.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/ClientAddress.h"
#include "server/HttpSession.h"

namespace shrine_server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Only HTTP/1.1 is spoken; a client that offers ALPN without it is told so at once.
int SelectHttp11(SSL*, const unsigned char** out, unsigned char* outLength,
                 const unsigned char* offered, unsigned int offeredLength, void*) {
    static const unsigned char kHttp11[] = "\x08http/1.1";
    unsigned char* chosen = nullptr;
    if (SSL_select_next_proto(&chosen, outLength, kHttp11, sizeof kHttp11 - 1, offered,
                              offeredLength) != OPENSSL_NPN_NEGOTIATED) {
        return SSL_TLSEXT_ERR_ALERT_FATAL;
    }
    *out = chosen;
    return SSL_TLSEXT_ERR_OK;
}

std::shared_ptr<asio::ssl::context> MakeTls(const TlsCredentials& credentials) {
    auto made = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
    asio::ssl::context& context = *made;
    SSL_CTX* tls = context.native_handle();
    // TLS 1.2 with forward-secret AEAD suites only (no CBC, no SHA-1 MACs); TLS 1.3's
    // suites are all AEAD.
    if (SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_cipher_list(tls, "ECDHE+AESGCM:ECDHE+CHACHA20") != 1) {
        throw std::runtime_error("TLS set-up failed: protocol or cipher settings refused");
    }
    SSL_CTX_set_options(
        tls, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    SSL_CTX_set_alpn_select_cb(tls, SelectHttp11, nullptr);
    try {
        context.use_certificate_chain_file(credentials.certificateChain.string());
        context.use_private_key_file(credentials.privateKey.string(), asio::ssl::context::pem);
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error("TLS set-up failed with " + credentials.certificateChain.string() +
                                 ": " + error.what());
    }
    return made;
}

// The CPUs this process may run on, in order.
std::vector<int> AllowedCpus() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) {
                cpus.push_back(cpu);
            }
        }
    }
    return cpus;
}

void KeepOnCpu(std::thread& thread, int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (const int error = pthread_setaffinity_np(thread.native_handle(), sizeof one, &one)) {
        std::fprintf(stderr, "shrine-server: keeping an HTTP thread on CPU %d failed: %s\n", cpu,
                     std::strerror(error));
    }
}

bool OutOfDescriptors(const boost::system::error_code& error) {
    return error == asio::error::no_descriptors ||
           error == boost::system::errc::too_many_files_open_in_system;
}

}  // namespace

struct HttpServer::Impl {
    // After running out of descriptors, accepting waits this long unless a connection
    // closes first.
    static constexpr std::chrono::milliseconds kRetry{250};
    static constexpr std::chrono::minutes kLogAgainAfter{1};
    // After a flood of connections the heap stays at its peak: glibc hands back only the
    // top of each arena by itself. Looked at this often, a flood is this many connections
    // at once, and it is over when a quarter of them are left. (Not on a timer alone:
    // trimming, or even measuring the free heap, holds the allocator's locks while it walks
    // the heap, and under steady load that stalled the writes.)
    static constexpr std::chrono::seconds kTrimEvery{10};
    static constexpr size_t kFlood = 1000;

    Impl(HttpLimits limits, const TlsCredentials& credentials, HttpHandler handler,
         RefusalLog refusals)
        : tls(MakeTls(credentials)),
          shared{limits, std::move(handler), std::move(refusals),
                 [this] {
                     std::lock_guard lock(tlsMutex);
                     return tls;
                 },
                 [this](size_t thread, const std::string& client) { Ended(thread, client); }},
          perThread(static_cast<size_t>(std::max(1, limits.threads))),
          uncapped(limits.uncappedClient.empty() ? std::string()
                                                 : ClientAddress::Key(limits.uncappedClient)) {
        for (size_t i = 0; i < perThread.size(); ++i) {
            contexts.push_back(std::make_unique<asio::io_context>(1));
        }
        acceptor.emplace(*contexts.front());
        retry.emplace(*contexts.front());
        trim.emplace(*contexts.front());
    }

    ~Impl() {
        Stop();
        // Sessions still in the contexts end with them; nothing is accepted any more.
        acceptor.reset();
        retry.reset();
        trim.reset();
        contexts.clear();
    }

    void Stop() {
        if (stopped.exchange(true)) {
            return;
        }
        for (auto& context : contexts) {
            context->stop();
        }
        for (auto& thread : threads) {
            thread.join();
        }
        threads.clear();
    }

    size_t LeastLoaded() const {
        size_t best = 0;
        for (size_t i = 1; i < perThread.size(); ++i) {
            if (perThread[i].load() < perThread[best].load()) {
                best = i;
            }
        }
        return best;
    }

    // On the acceptor's thread, like everything that touches the acceptor.
    void Accept() {
        if (acceptPending || stopped) {
            return;
        }
        waitingForRoom = true;
        if (open.load() >= shared.limits.maxConnections) {
            return;  // the next session to end calls again; new clients wait in the backlog
        }
        waitingForRoom = false;
        const size_t thread = LeastLoaded();
        acceptPending = true;
        acceptor->async_accept(
            contexts[thread]->get_executor(),
            [this, thread](boost::system::error_code error, HttpSession::Socket socket) {
                acceptPending = false;
                OnAccept(error, std::move(socket), thread);
            });
    }

    void OnAccept(boost::system::error_code error, HttpSession::Socket socket, size_t thread) {
        if (error == asio::error::operation_aborted || stopped) {
            return;
        }
        if (error) {
            if (OutOfDescriptors(error)) {
                // Accepting again at once would fail again at once, on every thread: wait.
                // Said once a minute at most, however often it comes back meanwhile.
                const auto now = std::chrono::steady_clock::now();
                if (!lastOutOfDescriptors || now - *lastOutOfDescriptors > kLogAgainAfter) {
                    lastOutOfDescriptors = now;
                    std::fprintf(stderr,
                                 "shrine-server: out of file descriptors (%s); accepting "
                                 "paused until connections close\n",
                                 error.message().c_str());
                }
                waitingForRoom = true;
            } else {
                std::fprintf(stderr, "shrine-server: accepting a connection failed: %s\n",
                             error.message().c_str());
            }
            retry->expires_after(kRetry);
            retry->async_wait([this](boost::system::error_code failed) {
                if (!failed) {
                    Accept();
                }
            });
            return;
        }
        std::string client;
        if (const auto remote = socket.remote_endpoint(error); !error) {
            client = ClientAddress::Key(remote.address().to_string());
        }
        if (!Admit(client)) {
            // Closed before the handshake: the cheapest answer to a client that hoards.
            socket.close(error);
            Accept();
            return;
        }
        // A reply leaves at once, not after the client's delayed acknowledgement.
        socket.set_option(tcp::no_delay(true), error);
        const size_t now = ++open;
        size_t seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        ++perThread[thread];
        auto session =
            std::make_shared<HttpSession>(std::move(socket), shared, thread, std::move(client));
        asio::post(contexts[thread]->get_executor(), [session] { session->Start(); });
        Accept();
    }

    // Counts a connection of client against its cap; false when it is full. A client that
    // is not counted leaves with an empty key.
    bool Admit(std::string& client) {
        const size_t cap = shared.limits.maxConnectionsPerClient;
        if (cap == 0 || client.empty() || client == uncapped) {
            client.clear();
            return true;
        }
        std::lock_guard lock(clientsMutex);
        size_t& count = perClient[client];
        if (count < cap) {
            ++count;
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!lastOverCap || now - *lastOverCap > kLogAgainAfter) {
            lastOverCap = now;
            std::fprintf(stderr,
                         "shrine-server: a client holds %zu connections; closing its further "
                         "ones\n",
                         cap);
        }
        return false;
    }

    void Release(const std::string& client) {
        if (client.empty()) {
            return;
        }
        std::lock_guard lock(clientsMutex);
        const auto found = perClient.find(client);
        if (found != perClient.end() && --found->second == 0) {
            perClient.erase(found);
        }
    }

    // On the acceptor's thread, every kTrimEvery: hands the memory of a flood that is over
    // back to the system.
    void TrimLater() {
        trim->expires_after(kTrimEvery);
        trim->async_wait([this](boost::system::error_code error) {
            if (error || stopped) {
                return;
            }
            const size_t now = open.load();
            if (peak.load() >= kFlood && now * 4 < peak.load()) {
                malloc_trim(0);
                peak = now;
            }
            TrimLater();
        });
    }

    // From any session's thread.
    void Ended(size_t thread, const std::string& client) {
        Release(client);
        --perThread[thread];
        --open;
        if (!stopped && waitingForRoom.exchange(false)) {
            asio::post(contexts.front()->get_executor(), [this] {
                retry->cancel();
                Accept();
            });
        }
    }

    std::mutex tlsMutex;
    std::shared_ptr<asio::ssl::context> tls;
    HttpSessionShared shared;
    std::atomic<size_t> open{0};
    // The most connections open at once since the last trim.
    std::atomic<size_t> peak{0};
    std::vector<std::atomic<size_t>> perThread;
    std::atomic<bool> waitingForRoom{false};
    std::atomic<bool> stopped{false};
    // The cap's key of the load balancer; empty when none.
    std::string uncapped;
    std::mutex clientsMutex;
    std::unordered_map<std::string, size_t> perClient;
    std::optional<std::chrono::steady_clock::time_point> lastOverCap;
    // The acceptor's thread only.
    bool acceptPending = false;
    std::optional<std::chrono::steady_clock::time_point> lastOutOfDescriptors;
    // Declared last: the sessions inside end first.
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> retry;
    std::optional<asio::steady_timer> trim;
    std::vector<std::thread> threads;
};

HttpServer::HttpServer(HttpLimits limits, const TlsCredentials& tls, HttpHandler handler,
                       RefusalLog refusals)
    : impl_(std::make_unique<Impl>(limits, tls, std::move(handler), std::move(refusals))) {}

HttpServer::~HttpServer() = default;

int HttpServer::Start(const std::string& host, int port) {
    Impl& impl = *impl_;
    const std::string where = host + ":" + std::to_string(port);
    try {
        tcp::resolver resolver(*impl.contexts.front());
        const auto found = resolver.resolve(
            host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service);
        const tcp::endpoint endpoint = *found.begin();
        impl.acceptor->open(endpoint.protocol());
        impl.acceptor->set_option(asio::socket_base::reuse_address(true));
        impl.acceptor->bind(endpoint);
        // A wide backlog: a burst of new connections, or those over the limit, wait there.
        impl.acceptor->listen(asio::socket_base::max_listen_connections);
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error("cannot listen on " + where + ": " + error.what());
    }
    const int bound = impl.acceptor->local_endpoint().port();
    asio::post(*impl.contexts.front(), [&impl] {
        impl.Accept();
        impl.TrimLater();
    });
    // A thread per CPU, each kept on its own: left to the scheduler, both HTTP threads of a
    // two-CPU server often queued on one CPU while the writer thread left the other idle.
    // The database's writer threads, started before these, still run anywhere.
    const std::vector<int> cpus = AllowedCpus();
    const bool threadPerCpu = cpus.size() == impl.contexts.size();
    for (size_t i = 0; i < impl.contexts.size(); ++i) {
        auto& context = *impl.contexts[i];
        impl.threads.emplace_back([&context] {
            auto work = asio::make_work_guard(context);
            context.run();
        });
        if (threadPerCpu) {
            KeepOnCpu(impl.threads.back(), cpus[i]);
        }
    }
    return bound;
}

void HttpServer::Stop() {
    impl_->Stop();
}

void HttpServer::ReloadTls(const TlsCredentials& tls) {
    auto fresh = MakeTls(tls);
    std::lock_guard lock(impl_->tlsMutex);
    impl_->tls = std::move(fresh);
}

std::vector<size_t> HttpServer::ConnectionsPerThread() const {
    std::vector<size_t> counts;
    for (const auto& count : impl_->perThread) {
        counts.push_back(count.load());
    }
    return counts;
}

}  // namespace shrine_server
