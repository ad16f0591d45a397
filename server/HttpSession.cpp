#include "server/HttpSession.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace shrine_server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

HttpSession::HttpSession(Socket socket, const HttpSessionShared& shared, size_t thread)
    : stream_(std::move(socket), shared.tls),
      shared_(shared),
      thread_(thread),
      hold_(stream_.get_executor()) {
    ErrorCode error;
    const auto remote = Tcp().socket().remote_endpoint(error);
    if (!error) {
        peer_ = remote.address().to_string();
    }
}

HttpSession::~HttpSession() {
    shared_.ended(thread_);
}

HttpSession::TcpStream& HttpSession::Tcp() {
    return beast::get_lowest_layer(stream_);
}

void HttpSession::Start() {
    Tcp().expires_after(shared_.limits.requestDeadline);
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
        ReadHead();  // pipelined: the next request has begun already
        return;
    }
    // Between requests only the idle limit applies; the request's deadline starts with
    // its first byte.
    Tcp().expires_after(shared_.limits.idleTimeout);
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](ErrorCode error, size_t got) {
                                if (error) {
                                    return;  // gone or idle too long
                                }
                                self->buffer_.commit(got);
                                self->ReadHead();
                            });
}

void HttpSession::ReadHead() {
    deadline_ = std::chrono::steady_clock::now() + shared_.limits.requestDeadline;
    Tcp().expires_at(deadline_);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](ErrorCode error, size_t) {
                                self->OnHead(error);
                            });
}

void HttpSession::Failed(ErrorCode error) {
    if (error == http::error::header_limit) {
        Refuse(431, "request head too large");
    } else if (error == http::error::body_limit) {
        Refuse(413, "body too large");
    } else if (error.category() == http::make_error_code(http::error::bad_value).category()) {
        Refuse(400, error.message());
    } else if (error == beast::error::timeout) {
        // The stream has closed the connection already; there is no one to answer.
        shared_.refusals(Target(), 408, "request deadline passed");
    }
}

std::string_view HttpSession::Target() const {
    if (!parser_ || !parser_->is_header_done()) {
        return {};
    }
    const std::string_view target = parser_->get().target();
    return target.substr(0, target.find('?'));
}

void HttpSession::OnHead(ErrorCode error) {
    if (error) {
        Failed(error);
        return;
    }
    const auto& head = parser_->get();
    if (head.find(http::field::host) == head.end()) {
        Refuse(400, "no Host header");
        return;
    }
    if (parser_->is_done()) {
        Handle();
        return;
    }
    if (!beast::iequals(head[http::field::expect], "100-continue")) {
        ReadBody();
        return;
    }
    continue_ = {http::status::continue_, head.version()};
    http::async_write(stream_, continue_,
                      [self = shared_from_this()](ErrorCode failed, size_t) {
                          if (!failed) {
                              self->ReadBody();
                          }
                      });
}

void HttpSession::ReadBody() {
    Tcp().expires_at(deadline_);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](ErrorCode error, size_t) { self->OnBody(error); });
}

void HttpSession::OnBody(ErrorCode error) {
    if (error) {
        Failed(error);
        return;
    }
    Handle();
}

void HttpSession::Handle() {
    auto message = parser_->release();
    keepAlive_ = message.keep_alive();
    HttpRequest request;
    request.method = std::string(message.method_string());
    const std::string_view target = message.target();
    request.path = std::string(target.substr(0, target.find('?')));
    request.body = std::move(message.body());
    request.peer = peer_;
    request.forwardedFor = std::string(message["X-Forwarded-For"]);
    request.acceptEncoding = std::string(message[http::field::accept_encoding]);
    request.ifNoneMatch = std::string(message[http::field::if_none_match]);
    LaterReply later = [self = shared_from_this()](HttpAnswer answer) {
        asio::post(self->stream_.get_executor(),
                   [self, answer = std::move(answer)]() mutable { self->Answer(std::move(answer)); });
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
    for (const auto& [name, value] : answer.headers) {
        response_.set(name, value);
    }
    response_.body() = std::move(answer.body);
    response_.keep_alive(keepAlive_);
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
    shared_.refusals(Target(), status, why);
    // Where the next request would start is unknown: answer, then close.
    keepAlive_ = false;
    buffer_.clear();
    response_ = {};
    response_.result(static_cast<unsigned>(status));
    response_.version(11);
    response_.set(http::field::content_type, "application/json");
    response_.body() = R"({"error":"status )" + std::to_string(status) + R"("})";
    response_.keep_alive(false);
    response_.prepare_payload();
    Write();
}

void HttpSession::Close() {
    // close_notify, so the client reads the reply to its end instead of a reset.
    Tcp().expires_after(shared_.limits.closeTimeout);
    stream_.async_shutdown([self = shared_from_this()](ErrorCode) { self->Tcp().close(); });
}

void HttpSession::Drop() {
    ErrorCode ignored;
    Tcp().socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    Tcp().close();
}

}  // namespace shrine_server
