#include "server/HttpSession.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <atomic>
#include <cstdio>
#include <random>

namespace shrine_server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// What a connection reads into between requests, and keeps when idle.
constexpr size_t kIdleBuffer = 4096;

constexpr std::string_view kRequestIdHeader = "X-Request-Id";

// Unique within the process and, by the random start, across instances and restarts.
std::string NewRequestId() {
    static const uint64_t start = std::random_device{}() | (uint64_t{std::random_device{}()} << 32);
    static std::atomic<uint64_t> next{0};
    char id[17];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(start + next++));
    return id;
}

}  // namespace

HttpSession::HttpSession(Socket socket, const HttpSessionShared& shared, size_t thread,
                         std::string client)
    : tlsContext_(shared.tls()),
      stream_(std::move(socket), *tlsContext_),
      shared_(shared),
      thread_(thread),
      client_(std::move(client)),
      buffer_(shared.limits.maxRequest),
      hold_(stream_.get_executor()) {
    ErrorCode error;
    const auto remote = Tcp().socket().remote_endpoint(error);
    if (!error) {
        peer_ = remote.address().to_string();
    }
}

HttpSession::~HttpSession() {
    shared_.ended(thread_, client_);
}

HttpSession::TcpStream& HttpSession::Tcp() {
    return beast::get_lowest_layer(stream_);
}

void HttpSession::Start() {
    Tcp().expires_after(shared_.limits.requestDeadline);
    // A failed or overdue handshake starts nothing further, so the session ends without a log
    // entry.
    stream_.async_handshake(asio::ssl::stream_base::server,
                            [self = shared_from_this()](ErrorCode error) {
                                if (!error) {
                                    self->AwaitRequest();
                                }
                            });
}

void HttpSession::AwaitRequest() {
    parser_.emplace();
    parser_->header_limit(static_cast<uint32_t>(shared_.limits.maxHead));
    parser_->body_limit(shared_.limits.maxBody);
    if (buffer_.size() > 0) {
        BeginRequest();  // pipelined: the next request has begun already
        return;
    }
    // An idle connection keeps no more than a small buffer, whatever its last request took.
    if (buffer_.capacity() > kIdleBuffer) {
        buffer_.shrink_to_fit();
    }
    // Between requests only the idle limit applies; the request's deadline starts with
    // its first byte.
    Tcp().expires_after(shared_.limits.idleTimeout);
    stream_.async_read_some(buffer_.prepare(kIdleBuffer),
                            [self = shared_from_this()](ErrorCode error, size_t got) {
                                if (error) {
                                    return;  // gone or idle too long
                                }
                                self->buffer_.commit(got);
                                self->BeginRequest();
                            });
}

void HttpSession::BeginRequest() {
    deadline_ = std::chrono::steady_clock::now() + shared_.limits.requestDeadline;
    requestBytes_ = 0;
    ReadHead();
}

void HttpSession::ReadHead() {
    Tcp().expires_at(deadline_);
    // Empty lines before a request line are ignored (RFC 9112, 2.2); they count towards
    // the head's limit.
    const auto* bytes = static_cast<const char*>(buffer_.data().data());
    size_t empty = 0;
    while (empty + 2 <= buffer_.size() && bytes[empty] == '\r' && bytes[empty + 1] == '\n') {
        empty += 2;
    }
    buffer_.consume(empty);
    requestBytes_ += empty;
    if (requestBytes_ > shared_.limits.maxHead) {
        Refuse(431, "request head too large");
        return;
    }
    const bool moreNeeded = buffer_.size() == 0 || (buffer_.size() == 1 && *bytes == '\r');
    if (!moreNeeded) {
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](ErrorCode error, size_t used) {
                                    self->OnHead(error, used);
                                });
        return;
    }
    stream_.async_read_some(buffer_.prepare(kIdleBuffer),
                            [self = shared_from_this()](ErrorCode error, size_t got) {
                                if (error) {
                                    self->Failed(error);
                                    return;
                                }
                                self->buffer_.commit(got);
                                self->ReadHead();
                            });
}

void HttpSession::Failed(ErrorCode error) {
    if (error == http::error::header_limit) {
        Refuse(431, "request head too large");
    } else if (error == http::error::body_limit) {
        Refuse(413, "body too large");
    } else if (error == http::error::buffer_overflow) {
        // A head line, a chunk line or the trailers longer than a whole request may be.
        if (parser_ && parser_->is_header_done()) {
            Refuse(413, "request too large");
        } else {
            Refuse(431, "request head too large");
        }
    } else if (error.category() == http::make_error_code(http::error::bad_value).category()) {
        Refuse(400, error.message());
    } else if (error == beast::error::timeout) {
        // The stream has closed the connection already; there is no one to answer.
        shared_.refusals(Target(), 408, "request deadline passed", NewRequestId());
    }
}

// Empty until the head is complete, then a view into the parser's message, valid only as long as
// that message. "/a?b=1" gives "/a".
std::string_view HttpSession::Target() const {
    if (!parser_ || !parser_->is_header_done()) {
        return {};
    }
    const std::string_view target = parser_->get().target();
    return target.substr(0, target.find('?'));
}

std::optional<std::pair<int, std::string_view>> HttpSession::RefusedHead() const {
    const auto& head = parser_->get();
    const size_t hosts = head.count(http::field::host);
    if (hosts == 0) {
        return std::pair{400, "no Host header"};
    }
    if (hosts > 1) {
        // Which one a proxy in front went by is anyone's guess.
        return std::pair{400, "more than one Host header"};
    }
    // Only chunked framing, or none: under any other coding the body's end is unknown, and
    // read as no body it would become the next request.
    const size_t codings = head.count(http::field::transfer_encoding);
    if (codings == 0) {
        return std::nullopt;
    }
    if (codings == 1 && beast::iequals(head[http::field::transfer_encoding], "chunked")) {
        return std::nullopt;
    }
    if (parser_->chunked()) {
        return std::pair{501, "transfer coding not supported"};
    }
    return std::pair{400, "transfer coding without chunked framing"};
}

void HttpSession::OnHead(ErrorCode error, size_t used) {
    requestBytes_ += used;
    if (error) {
        Failed(error);
        return;
    }
    if (const auto refused = RefusedHead()) {
        Refuse(refused->first, refused->second);
        return;
    }
    if (parser_->is_done()) {
        Handle();
        return;
    }
    const auto& head = parser_->get();
    if (!beast::iequals(head[http::field::expect], "100-continue")) {
        ReadBody();
        return;
    }
    continue_ = {http::status::continue_, head.version()};
    http::async_write(stream_, continue_, [self = shared_from_this()](ErrorCode failed, size_t) {
        if (!failed) {
            self->ReadBody();
        }
    });
}

void HttpSession::ReadBody() {
    Tcp().expires_at(deadline_);
    // Piece by piece, so that what the body limit leaves out (chunk lines, trailers) is
    // counted as it comes.
    http::async_read_some(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](ErrorCode error, size_t used) { self->OnBody(error, used); });
}

void HttpSession::OnBody(ErrorCode error, size_t used) {
    requestBytes_ += used;
    if (error) {
        Failed(error);
        return;
    }
    if (requestBytes_ > shared_.limits.maxRequest) {
        Refuse(413, "request too large");
        return;
    }
    if (!parser_->is_done()) {
        ReadBody();
        return;
    }
    Handle();
}

void HttpSession::Handle() {
    auto message = parser_->release();
    keepAlive_ = message.keep_alive();
    sayKeepAlive_ = keepAlive_ && message.version() < 11;
    HttpRequest request;
    request.method = std::string(message.method_string());
    const std::string_view target = message.target();
    request.path = std::string(target.substr(0, target.find('?')));
    request.body = std::move(message.body());
    request.peer = peer_;
    request.forwardedFor = std::string(message["X-Forwarded-For"]);
    requestId_ = NewRequestId();
    request.id = requestId_;
    request.acceptEncoding = std::string(message[http::field::accept_encoding]);
    request.ifNoneMatch = std::string(message[http::field::if_none_match]);
    LaterReply later = [self = shared_from_this()](HttpAnswer answer) {
        asio::post(self->stream_.get_executor(), [self, answer = std::move(answer)]() mutable {
            self->Answer(std::move(answer));
        });
    };
    if (auto answer = shared_.handler(request, std::move(later))) {
        Answer(std::move(*answer));
    }
}

void HttpSession::Answer(HttpAnswer answer) {
    if (answer.drop) {
        Drop();
        return;
    }
    response_ = {};
    response_.result(static_cast<unsigned>(answer.status));
    response_.version(11);
    response_.set(http::field::content_type, answer.contentType);
    response_.set(kRequestIdHeader, requestId_);
    for (const auto& [name, value] : answer.headers) {
        response_.set(name, value);
    }
    response_.body() = std::move(answer.body);
    response_.keep_alive(keepAlive_);
    if (sayKeepAlive_) {
        response_.set(http::field::connection, "keep-alive");
    }
    response_.prepare_payload();
    if (answer.hold.count() <= 0) {
        Write();
        return;
    }
    // Held by a timer, not by the thread: the other sessions go on meanwhile.
    hold_.expires_after(answer.hold);
    hold_.async_wait([self = shared_from_this()](ErrorCode error) {
        if (!error) {
            self->Write();
        }
    });
}

void HttpSession::Write() {
    // A client that does not read its replies is not waited for without end either.
    Tcp().expires_after(shared_.limits.idleTimeout);
    // The expiry just set also replaces the request's deadline, which a late or held answer may
    // have outlived.
    http::async_write(stream_, response_, [self = shared_from_this()](ErrorCode error, size_t) {
        self->OnWritten(error);
    });
}

void HttpSession::OnWritten(ErrorCode error) {
    if (error) {
        return;
    }
    if (!keepAlive_) {
        Close();
        return;
    }
    AwaitRequest();
}

void HttpSession::Refuse(int status, std::string_view why) {
    requestId_ = NewRequestId();
    shared_.refusals(Target(), status, why, requestId_);
    // Where the next request would start is unknown: answer, then close.
    keepAlive_ = false;
    buffer_.clear();
    response_ = {};
    response_.result(static_cast<unsigned>(status));
    response_.version(11);
    response_.set(http::field::content_type, "application/json");
    response_.set(kRequestIdHeader, requestId_);
    response_.body() = R"({"error":"status )" + std::to_string(status) + R"("})";
    response_.keep_alive(false);
    response_.prepare_payload();
    Write();
}

void HttpSession::Close() {
    // close_notify, so the client reads the reply to its end instead of a reset.
    Tcp().expires_after(shared_.limits.closeTimeout);
    // The socket is closed whatever the shutdown reports, including when closeTimeout cut it
    // short.
    stream_.async_shutdown([self = shared_from_this()](ErrorCode) { self->Tcp().close(); });
}

// Skips the TLS goodbye and ignores a shutdown error, which a client already gone can cause.
void HttpSession::Drop() {
    ErrorCode ignored;
    Tcp().socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    Tcp().close();
}

}  // namespace shrine_server
