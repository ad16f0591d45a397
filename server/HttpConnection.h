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

// Where answers given later go: the event loop that owns the connection.
class LaterReplies {
  public:
    virtual void Post(int fd, uint64_t connection, HttpAnswer answer) = 0;

  protected:
    ~LaterReplies() = default;
};

// Hands one request's answer to its connection, from any thread, exactly once.
class LaterReply {
  public:
    LaterReply(LaterReplies& to, int fd, uint64_t connection)
        : to_(&to), fd_(fd), connection_(connection) {}
    void operator()(HttpAnswer answer) const { to_->Post(fd_, connection_, std::move(answer)); }

  private:
    LaterReplies* to_;
    int fd_;
    uint64_t connection_;
};

// Answers at once, or returns nothing and gives the answer to the LaterReply when it is
// ready (a write waiting for its commit), so the loop serves other connections meanwhile.
using HttpHandler = std::function<std::optional<HttpAnswer>(const HttpRequest&, const LaterReply&)>;

class HttpConnection {
  public:
    using Clock = std::chrono::steady_clock;
    // An idle kept-alive connection, or a request that is slow to arrive, ends after this.
    static constexpr std::chrono::seconds kIdleTimeout{30};
    // After a refusal the rest of the request is read and dropped for at most this long,
    // so the client gets to read the reply instead of a reset.
    static constexpr std::chrono::seconds kDrainTimeout{2};

    // Takes over fd, a connected non-blocking socket; serial tells it apart from a later
    // connection on the same fd.
    HttpConnection(int fd, uint64_t serial, SSL_CTX* tls, size_t maxBody, LaterReplies& replies,
                   Clock::time_point now);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Reads what has arrived, answers every complete request and writes what it can.
    // False once the connection is finished and should be destroyed.
    bool Service(const HttpHandler& handler, Clock::time_point now);

    // The answer to the request it is waiting for; Service sends it.
    void Deliver(HttpAnswer answer, Clock::time_point now);
    bool Waiting() const { return waiting_; }
    uint64_t Serial() const { return serial_; }

    // When a held reply is due.
    std::optional<Clock::time_point> HeldUntil() const;
    // When the connection is closed for doing nothing.
    Clock::time_point Deadline() const { return deadline_; }

  private:
    enum class ReadResult { Data, WouldBlock, Closed };

    // Answers the complete requests at the front of the input; true when any was.
    enum class After { KeepOpen, Close, Drain };

    bool Answer(const HttpHandler& handler, Clock::time_point now);
    void Take(HttpAnswer answer, bool keepAlive, Clock::time_point now);
    ReadResult Read();
    // False when the peer is gone.
    bool Flush();

    int fd_;
    uint64_t serial_;
    SSL* ssl_;
    size_t maxBody_;
    LaterReplies& replies_;
    std::string in_;
    std::string out_;
    std::string held_;
    std::optional<Clock::time_point> heldUntil_;
    // A request is being answered elsewhere; the ones behind it wait, so replies stay in
    // order.
    bool waiting_ = false;
    bool waitingKeepAlive_ = true;
    bool continueSent_ = false;
    After after_ = After::KeepOpen;
    bool draining_ = false;
    bool dropped_ = false;
    Clock::time_point deadline_;
};

}  // namespace shrine_server
