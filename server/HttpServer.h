#pragma once
// The server's HTTPS/1.1 front, on Boost.Beast: a pool of threads each with its own
// io_context, TLS sessions spread over them, keep-alive, pipelined requests answered in
// order, and replies that come later (a write waiting for its commit) or are held back.
// Beast and Asio stay behind this header, so the rest of the server compiles fast.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shrine_server {

struct HttpRequest {
    std::string method;
    std::string path;  // without the query
    std::string body;
    // The client's address, without the port.
    std::string peer;
    // The X-Forwarded-For header as sent: a load balancer's word for whom it forwards.
    std::string forwardedFor;
    // Names the request in the log and in the reply's X-Request-Id header.
    std::string id;
    // For the site's files: the codings the client takes and the ETag it holds.
    std::string acceptEncoding;
    std::string ifNoneMatch;
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Close the connection without a reply.
    bool drop = false;
    // Send the reply only after this long.
    std::chrono::milliseconds hold{0};
    // Further header fields (the site's caching and encoding).
    std::vector<std::pair<std::string, std::string>> headers = {};
};

// Gives a request's answer to its connection, from any thread, once.
using LaterReply = std::function<void(HttpAnswer)>;

// Answers at once, or returns nothing and gives the answer to the LaterReply when it is
// ready, so the thread serves other connections meanwhile.
using HttpHandler = std::function<std::optional<HttpAnswer>(const HttpRequest&, LaterReply)>;

// A request refused before it reached the handler: its status, why, and its request id.
using RefusalLog = std::function<void(std::string_view target, int status, std::string_view why,
                                      std::string_view id)>;

struct HttpLimits {
    size_t maxHead = 8 * 1024;
    size_t maxBody = 16 * 1024;
    // Every byte of one request: head, body and the chunked framing around the body
    // (chunk sizes, extensions, trailers), which neither limit above counts. It also bounds
    // what a connection buffers.
    size_t maxRequest = 32 * 1024;
    // From a request's first byte to its last, never extended by what trickles in.
    std::chrono::milliseconds requestDeadline{10'000};
    // A kept-alive connection with no request under way ends after this.
    std::chrono::milliseconds idleTimeout{30'000};
    // After a refusal the client gets this long to read it before the connection closes.
    std::chrono::milliseconds closeTimeout{2'000};
    // Open connections at most; beyond it new ones wait in the listen backlog.
    size_t maxConnections = 10'000;
    // Open connections from one client address (an IPv6 client: its /64) at most; 0 for no
    // cap. Further ones are closed at once.
    size_t maxConnectionsPerClient = 256;
    // An address exempt from that cap: the load balancer, which carries many clients.
    std::string uncappedClient{};
    int threads = 8;
};

struct TlsCredentials {
    std::filesystem::path certificateChain;
    std::filesystem::path privateKey;
};

class HttpServer {
  public:
    HttpServer(HttpLimits limits, const TlsCredentials& tls, HttpHandler handler,
               RefusalLog refusals);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds (port 0 picks a free one), starts the threads and returns the bound port.
    int Start(const std::string& host, int port);
    // Stops accepting and serving and joins the threads; idempotent. Later replies given
    // after this are dropped, but the server must outlive whoever may still give one.
    void Stop();

    // Open connections per thread, for monitoring.
    std::vector<size_t> ConnectionsPerThread() const;
    // New connections get these files; open ones keep theirs. Throws, keeping the old
    // ones, when they cannot be used.
    void ReloadTls(const TlsCredentials& tls);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shrine_server
