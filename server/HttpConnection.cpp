/*
 * Runs the server side of one TLS connection as a state machine driven by Service. Bytes go from
 * Read into in_, Answer parses requests from its front and passes them to the handler, Take
 * formats a reply into out_ or held_, and Flush writes out_ to the socket. The flags waiting_,
 * heldUntil_, after_, draining_ and dropped_ decide which of these steps may run next. An answer
 * given later enters through Deliver, after which Service must run to send it.
 */
#include "server/HttpConnection.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <stdexcept>

namespace shrine_server {

namespace {

std::string_view Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Status";
    }
}

void AppendNumber(std::string& to, size_t number) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    to.append(digits, end);
}

// Head and body in one buffer, so the reply leaves in one TLS record.
void AppendReply(std::string& to, int status, std::string_view contentType, std::string_view body,
                 bool keepAlive) {
    to += "HTTP/1.1 ";
    AppendNumber(to, static_cast<size_t>(status));
    to += ' ';
    to += Reason(status);
    to += "\r\nContent-Type: ";
    to += contentType;
    to += "\r\nContent-Length: ";
    AppendNumber(to, body.size());
    to += keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
    to += body;
}

}  // namespace

HttpConnection::HttpConnection(int fd, uint64_t serial, SSL_CTX* tls, size_t maxBody,
                               LaterReplies& replies, Clock::time_point now)
    : fd_(fd),
      serial_(serial),
      ssl_(SSL_new(tls)),
      maxBody_(maxBody),
      replies_(replies),
      deadline_(now + kIdleTimeout) {
    // The destructor does not run when a constructor throws, so the SSL object and the fd taken
    // over are both released here. SSL_free accepts null.
    if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) {
        SSL_free(ssl_);
        ::close(fd_);
        throw std::runtime_error("cannot set up TLS for an accepted connection");
    }
    // Sets the server role; the handshake itself then takes place inside the first SSL_read or
    // SSL_write calls.
    SSL_set_accept_state(ssl_);
}

HttpConnection::~HttpConnection() {
    SSL_free(ssl_);
    ::close(fd_);
}

std::optional<HttpConnection::Clock::time_point> HttpConnection::HeldUntil() const {
    return heldUntil_;
}

void HttpConnection::Deliver(HttpAnswer answer, Clock::time_point now) {
    // Clearing waiting_ lets Answer go on with the requests behind this one. The keep-alive choice
    // was saved earlier because the request is gone from in_ by now.
    waiting_ = false;
    Take(std::move(answer), waitingKeepAlive_, now);
}

bool HttpConnection::Service(const HttpHandler& handler, Clock::time_point now) {
    if (dropped_) {
        return false;
    }
    // Moving the held reply into out_ and clearing heldUntil_ lets the loop below send it and then
    // take up the next request.
    if (heldUntil_ && now >= *heldUntil_) {
        out_ += held_;
        held_.clear();
        heldUntil_.reset();
    }
    // A pass writes before it reads, so queued replies leave first. With edge notification, bytes
    // left in the socket cause no new event, so an open connection that owes no reply is read
    // until it would block.
    for (;;) {
        if (!Flush()) {
            return false;
        }
        if (!out_.empty()) {
            return true;  // the socket is full; its next writable edge brings us back
        }
        if (after_ == After::Close) {
            return false;
        }
        if (after_ == After::Drain && !draining_) {
            // The TLS close notice and the half-close tell the client that nothing follows the
            // reply, while the receiving side stays open for the drain.
            draining_ = true;
            SSL_shutdown(ssl_);
            ::shutdown(fd_, SHUT_WR);
            deadline_ = now + kDrainTimeout;
        }
        if (!draining_ && !heldUntil_ && !waiting_ && Answer(handler, now)) {
            if (dropped_) {
                return false;
            }
            continue;
        }
        if (heldUntil_ || waiting_) {
            return true;  // read on when the reply has gone
        }
        switch (Read()) {
            case ReadResult::Data:
                if (draining_) {
                    // Drained bytes leave the deadline alone, so a client that keeps sending does
                    // not stretch the drain time.
                    in_.clear();
                } else {
                    deadline_ = now + kIdleTimeout;
                }
                break;
            case ReadResult::WouldBlock:
                return true;
            case ReadResult::Closed:
                return false;
        }
    }
}

bool HttpConnection::Answer(const HttpHandler& handler, Clock::time_point now) {
    bool answered = false;
    // Stops at the first request whose reply is held or pending, so a pipelined second request
    // cannot overtake it.
    while (!heldUntil_ && !waiting_ && !dropped_ && after_ == After::KeepOpen) {
        const auto result = HttpRequestParser::Parse(in_, maxBody_);
        if (result.state == HttpRequestParser::State::Incomplete) {
            // A client that sent "Expect: 100-continue" may hold its body back until it sees this
            // line, so it counts as answered and is flushed before the next read. continueSent_
            // keeps a body that arrives in pieces from triggering it again.
            if (result.expectsContinue && !continueSent_) {
                out_ += "HTTP/1.1 100 Continue\r\n\r\n";
                continueSent_ = true;
                answered = true;
            }
            break;
        }
        answered = true;
        if (result.state == HttpRequestParser::State::Invalid) {
            // Where the next request would start is unknown: answer, then close.
            AppendReply(out_, result.status, "application/json",
                        R"({"error":"status )" + std::to_string(result.status) + R"("})", false);
            after_ = After::Drain;
            in_.clear();
            break;
        }
        continueSent_ = false;
        const bool keepAlive = result.request.keepAlive;
        auto answer = handler(result.request, LaterReply(replies_, fd_, serial_));
        // The request's views into the input end here: a later answer owns what it needs.
        in_.erase(0, result.length);
        if (!answer) {
            waiting_ = true;
            waitingKeepAlive_ = keepAlive;
            break;
        }
        Take(std::move(*answer), keepAlive, now);
    }
    return answered;
}

void HttpConnection::Take(HttpAnswer answer, bool keepAlive, Clock::time_point now) {
    if (answer.drop) {
        dropped_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        return;
    }
    // The reply is formatted now but kept apart from out_, which Flush would send at once.
    if (answer.hold.count() > 0) {
        AppendReply(held_, answer.status, answer.contentType, answer.body, keepAlive);
        heldUntil_ = now + answer.hold;
    } else {
        AppendReply(out_, answer.status, answer.contentType, answer.body, keepAlive);
    }
    if (!keepAlive) {
        after_ = After::Close;
    }
}

HttpConnection::ReadResult HttpConnection::Read() {
    char buffer[16 * 1024];
    // SSL_get_error also looks at the thread's error queue, so an error left there by another
    // connection would otherwise be taken for this one's.
    ERR_clear_error();
    const int got = SSL_read(ssl_, buffer, sizeof buffer);
    if (got > 0) {
        in_.append(buffer, static_cast<size_t>(got));
        return ReadResult::Data;
    }
    const int error = SSL_get_error(ssl_, got);
    // A read can want either direction, because the handshake has to write as well.
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
        return ReadResult::WouldBlock;
    }
    return ReadResult::Closed;
}

bool HttpConnection::Flush() {
    while (!out_.empty()) {
        ERR_clear_error();
        const int wrote =
            SSL_write(ssl_, out_.data(), static_cast<int>(std::min<size_t>(out_.size(), INT_MAX)));
        if (wrote > 0) {
            out_.erase(0, static_cast<size_t>(wrote));
            continue;
        }
        const int error = SSL_get_error(ssl_, wrote);
        // True here means the connection lives but out_ still holds bytes; Service tells this from
        // a finished write by testing out_.empty().
        return error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ;
    }
    return true;
}

}  // namespace shrine_server
