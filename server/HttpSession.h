#pragma once
// One accepted TLS connection: reads a request, hands it to the handler, writes its answer
// (at once, later from another thread, or after a hold), then reads the next one. Requests
// are answered one after another, so pipelined ones keep their order. Only HttpServer's
// sources include this header: it pulls in Beast.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/HttpServer.h"

namespace shrine_server {

// What every session of one server shares; outlives them all.
struct HttpSessionShared {
    HttpLimits limits;
    HttpHandler handler;
    RefusalLog refusals;
    // The TLS set-up for new connections; replaced when the certificate is.
    std::function<std::shared_ptr<boost::asio::ssl::context>()> tls;
    // Called as a session ends, with its thread's index and its client's key.
    std::function<void(size_t thread, const std::string& client)> ended;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    // Each session stays on its thread's io_context: its executor's concrete type spares
    // the type-erased one's copies on every operation.
    using Executor = boost::asio::io_context::executor_type;
    using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, Executor>;

    // client: what the per-client connection cap counts this connection under.
    HttpSession(Socket socket, const HttpSessionShared& shared, size_t thread, std::string client);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // On the session's own executor.
    void Start();

  private:
    using ErrorCode = boost::beast::error_code;

    void AwaitRequest();
    // A request's first byte is in: its deadline starts.
    void BeginRequest();
    void ReadHead();
    void OnHead(ErrorCode error, size_t used);
    // What the head says about the body that a request may not say: nothing, or why not.
    std::optional<std::pair<int, std::string_view>> RefusedHead() const;
    void ReadBody();
    void OnBody(ErrorCode error, size_t used);
    void Handle();
    void Answer(HttpAnswer answer);
    void Write();
    void OnWritten(ErrorCode error);
    // A request that cannot be read: its status, then the connection ends.
    void Refuse(int status, std::string_view why);
    // A read that failed: a refusal when the request was unreadable or too slow.
    void Failed(ErrorCode error);
    // The request's target once its head is read, for the log.
    std::string_view Target() const;
    void Close();
    void Drop();
    using TcpStream = boost::beast::basic_stream<boost::asio::ip::tcp, Executor>;

    TcpStream& Tcp();

    // Held for the stream's life, whatever replaces it for later connections.
    std::shared_ptr<boost::asio::ssl::context> tlsContext_;
    boost::beast::ssl_stream<TcpStream> stream_;
    const HttpSessionShared& shared_;
    size_t thread_;
    std::string client_;
    std::string peer_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    boost::beast::http::response<boost::beast::http::empty_body> continue_;
    boost::beast::http::response<boost::beast::http::string_body> response_;
    boost::asio::basic_waitable_timer<std::chrono::steady_clock,
                                      boost::asio::wait_traits<std::chrono::steady_clock>, Executor>
        hold_;
    std::chrono::steady_clock::time_point deadline_;
    // The current request's id, given to its reply.
    std::string requestId_;
    // The current request's bytes so far, framing included.
    size_t requestBytes_ = 0;
    bool keepAlive_ = true;
    // An HTTP/1.0 client keeps the connection only when the reply says so.
    bool sayKeepAlive_ = false;
};

}  // namespace shrine_server
