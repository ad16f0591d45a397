#pragma once
// One accepted TLS connection of the event loop: non-blocking reads and writes, requests
// answered in order (pipelined ones too), keep-alive, and a reply that a fault holds back
// without holding up the thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/HttpRequestParser.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace shrine_server {

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Close the connection without a reply.
    bool drop = false;
    // Send the reply only after this long.
    std::chrono::milliseconds hold{0};
};

using HttpHandler = std::function<HttpAnswer(const HttpRequest&)>;

class HttpConnection {
  public:
    using Clock = std::chrono::steady_clock;
    // An idle kept-alive connection, or a request that is slow to arrive, ends after this.
    static constexpr std::chrono::seconds kIdleTimeout{30};
    // After a refusal the rest of the request is read and dropped for at most this long,
    // so the client gets to read the reply instead of a reset.
    static constexpr std::chrono::seconds kDrainTimeout{2};

    // Takes over fd, a connected non-blocking socket.
    HttpConnection(int fd, SSL_CTX* tls, size_t maxBody, Clock::time_point now);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Reads what has arrived, answers every complete request and writes what it can.
    // False once the connection is finished and should be destroyed.
    bool Service(const HttpHandler& handler, Clock::time_point now);

    // When a held reply is due.
    std::optional<Clock::time_point> HeldUntil() const;
    // When the connection is closed for doing nothing.
    Clock::time_point Deadline() const { return deadline_; }
    int Fd() const { return fd_; }

  private:
    enum class ReadResult { Data, WouldBlock, Closed };

    // Answers the complete requests at the front of the input; true when any was.
    enum class After { KeepOpen, Close, Drain };

    bool Answer(const HttpHandler& handler, Clock::time_point now);
    ReadResult Read();
    // False when the peer is gone.
    bool Flush();

    int fd_;
    SSL* ssl_;
    size_t maxBody_;
    std::string in_;
    std::string out_;
    std::string held_;
    std::optional<Clock::time_point> heldUntil_;
    bool continueSent_ = false;
    After after_ = After::KeepOpen;
    bool draining_ = false;
    bool dropped_ = false;
    Clock::time_point deadline_;
};

}  // namespace shrine_server
