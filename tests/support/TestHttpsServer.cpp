#include "tests/support/TestHttpsServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <stdexcept>

namespace shrine::test {
namespace {

// httplib listens with a backlog of 5, so a burst of connections loses SYNs and the
// kernel retries them a second later. Listening again on the same socket raises it.
void WidenListenBacklog(int port) {
    for (int fd = 0; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) {
            continue;
        }
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            address.sin_family == AF_INET && ntohs(address.sin_port) == port) {
            ::listen(fd, SOMAXCONN);
            return;
        }
    }
}

// A kept-alive connection holds its pool thread until httplib's keep-alive timeout
// (5 s) even after stop(); shutting the socket down lets it go at once. The fd is
// checked to be still that connection before it is touched.
void ShutDownConnection(int fd, int serverPort, int peerPort) {
    sockaddr_in local{}, peer{};
    socklen_t localSize = sizeof local, peerSize = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) == 0 &&
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 &&
        local.sin_family == AF_INET && ntohs(local.sin_port) == serverPort &&
        ntohs(peer.sin_port) == peerPort) {
        ::shutdown(fd, SHUT_RDWR);
    }
}

}  // namespace

std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::HasHeader(const std::string& name) const {
    for (const auto& header : headers) {
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    }
    return false;
}

TestHttpsServer::TestHttpsServer()
    : server_(std::make_unique<httplib::SSLServer>(certificates_.CertFile().c_str(),
                                                   certificates_.KeyFile().c_str())) {
    if (!server_->is_valid())
        throw std::runtime_error("TestHttpsServer: TLS setup failed");
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_max_count(100000);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest recorded{req.method, req.target, {}, req.body, req.remote_port};
        for (const auto& [key, value] : req.headers) {
            // httplib adds these itself; they were not on the wire.
            if (key == "REMOTE_ADDR" || key == "REMOTE_PORT" || key == "LOCAL_ADDR" ||
                key == "LOCAL_PORT") {
                continue;
            }
            recorded.headers.emplace_back(key, value);
        }
        ScriptedReply reply;
        {
            std::unique_lock lock(mutex_);
            reply = NextReply(recorded);
            requests_.push_back(std::move(recorded));
            if (req.ssl)
                connections_.emplace_back(SSL_get_fd(req.ssl), req.remote_port);
            stopping_.wait_for(lock, reply.delay, [this] { return stopped_; });
        }
        if (reply.cut && req.ssl) {
            // httplib's own write of the reply then fails on the closed socket.
            ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
            return;
        }
        res.status = reply.status;
        if (reply.drop) {
            res.set_content_provider(reply.body.size() + 1, reply.contentType,
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
        } else {
            res.set_content(reply.body, reply.contentType.c_str());
        }
    };
    const std::string anyPath = ".*";
    server_->Post(anyPath, handler);
    server_->Get(anyPath, handler);
    server_->Put(anyPath, handler);
    server_->Delete(anyPath, handler);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("TestHttpsServer: cannot bind 127.0.0.1");
    WidenListenBacklog(port_);
    // The socket listens from here on, so clients may connect before the thread runs.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is ignored until the accept loop runs; a short-lived server must not outrun it.
    while (!server_->is_running())
        std::this_thread::yield();
}

TestHttpsServer::~TestHttpsServer() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    {
        std::lock_guard lock(mutex_);
        for (const auto& [fd, peerPort] : connections_)
            ShutDownConnection(fd, port_, peerPort);
    }
    thread_.join();
}

std::string TestHttpsServer::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

void TestHttpsServer::QueueReply(ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(reply));
}

void TestHttpsServer::SetResponder(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

void TestHttpsServer::SetDefaultReply(ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    default_ = std::move(reply);
}

std::vector<RecordedRequest> TestHttpsServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

RecordedRequest TestHttpsServer::LastRequest() const {
    std::lock_guard lock(mutex_);
    if (requests_.empty())
        throw std::logic_error("TestHttpsServer: no request arrived");
    return requests_.back();
}

ScriptedReply TestHttpsServer::NextReply(const RecordedRequest& request) {
    if (queued_.empty())
        return responder_ ? responder_(request) : default_;
    ScriptedReply reply = std::move(queued_.front());
    queued_.pop_front();
    return reply;
}

}  // namespace shrine::test
