/*
 * Answers HTTP requests on a listener and thread of its own. Start binds the address, queues the
 * first accept and only then runs the io_context on the new thread. From there each accepted
 * socket becomes an Exchange that reads one request, answers it and shuts the connection down. An
 * Exchange lives through the shared pointer in its pending handler and calls the two callbacks
 * held in Impl. Stop ends the loop and joins the thread, which the destructor needs before Impl
 * can go.
 */
#include "server/MetricsServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>

namespace shrine_server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;

namespace {

constexpr std::chrono::seconds kDeadline{5};

}  // namespace

struct MetricsServer::Impl {
    // One request per connection: a scraper opens one each time anyway.
    struct Exchange : std::enable_shared_from_this<Exchange> {
        Exchange(tcp::socket socket, Impl& owner) : stream(std::move(socket)), owner(owner) {
            // A longer header or a request that carries a body makes the read fail; the connection
            // then closes without an answer.
            parser.header_limit(4096);
            parser.body_limit(0);
        }

        void Start() {
            // Set once, so the five seconds cover reading and writing together: a request that
            // takes 3 seconds to arrive leaves 2 for the answer.
            stream.expires_after(kDeadline);
            http::async_read(stream, buffer, parser,
                             [self = shared_from_this()](beast::error_code error, size_t) {
                                 if (!error) {
                                     self->Answer();
                                 }
                             });
        }

        void Answer() {
            const auto& request = parser.get();
            reply.version(11);
            reply.keep_alive(false);
            reply.set(http::field::content_type, "text/plain; charset=utf-8");
            const std::string_view target = request.target();
            if (request.method() != http::verb::get) {
                reply.result(http::status::method_not_allowed);
            } else if (target == "/metrics") {
                reply.set(http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
                // Runs on the metrics thread, so the callback must cope with the rest of the
                // server working meanwhile.
                reply.body() = owner.metrics();
            } else if (target == "/health") {
                const bool healthy = owner.healthy();
                reply.result(healthy ? http::status::ok : http::status::service_unavailable);
                reply.body() = healthy ? "serving\n" : "not serving\n";
            } else {
                reply.result(http::status::not_found);
            }
            // Derives Content-Length from the body, so it has to follow the last change to the
            // body.
            reply.prepare_payload();
            http::async_write(
                stream, reply, [self = shared_from_this()](beast::error_code, size_t) {
                    beast::error_code ignored;
                    self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                });
        }

        beast::tcp_stream stream;
        Impl& owner;
        beast::flat_buffer buffer{8192};
        http::request_parser<http::empty_body> parser;
        http::response<http::string_body> reply;
    };

    // Keeps one accept pending. The handler passes the socket on and queues the next accept, which
    // also keeps run() going, as it returns once no work is left.
    void Accept() {
        acceptor->async_accept([this](beast::error_code error, tcp::socket socket) {
            if (error == asio::error::operation_aborted) {
                return;
            }
            if (!error) {
                std::make_shared<Exchange>(std::move(socket), *this)->Start();
            }
            Accept();
        });
    }

    std::function<std::string()> metrics;
    std::function<bool()> healthy;
    asio::io_context context{1};
    std::optional<tcp::acceptor> acceptor;
    std::thread thread;
};

MetricsServer::MetricsServer(std::function<std::string()> metrics, std::function<bool()> healthy)
    : impl_(std::make_unique<Impl>()) {
    impl_->metrics = std::move(metrics);
    impl_->healthy = std::move(healthy);
}

MetricsServer::~MetricsServer() {
    Stop();
}

int MetricsServer::Start(const std::string& host, int port) {
    Impl& impl = *impl_;
    try {
        tcp::resolver resolver(impl.context);
        const tcp::endpoint endpoint =
            *resolver
                 .resolve(host, std::to_string(port),
                          tcp::resolver::passive | tcp::resolver::numeric_service)
                 .begin();
        impl.acceptor.emplace(impl.context, endpoint);
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error("cannot listen for metrics on " + host + ":" +
                                 std::to_string(port) + ": " + error.what());
    }
    // Asked of the socket, because port 0 becomes a real number only by binding.
    const int bound = impl.acceptor->local_endpoint().port();
    impl.Accept();
    impl.thread = std::thread([&impl] { impl.context.run(); });
    return bound;
}

void MetricsServer::Stop() {
    // Before Start, or after an earlier Stop, there is no thread to join and nothing happens.
    if (impl_->thread.joinable()) {
        impl_->context.stop();
        impl_->thread.join();
    }
}

}  // namespace shrine_server
