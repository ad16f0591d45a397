#pragma once
// A real HTTPS peer on 127.0.0.1 for tests: its own CA made at start, every request
// recorded byte for byte, replies scripted in order (status, body, delay, dropped or cut
// connection). Answers POST, GET, PUT, DELETE and HEAD on any path.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/TestCertificates.h"

namespace httplib {
class SSLServer;
}

namespace shrine::test {

struct RecordedRequest {
    std::string method;
    std::string path;  // as sent, query included
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int remotePort = -1;

    // The first header of that name (case-insensitive), or "" when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct ScriptedReply {
    static constexpr std::chrono::milliseconds kForever = std::chrono::hours(24);

    int status = 200;
    std::string body = R"({"code":0,"args":{}})";
    std::string contentType = "application/json";
    // Held this long before answering; the server's shutdown cuts it short.
    std::chrono::milliseconds delay{0};
    // Sends the headers, then closes the connection without the body.
    bool drop = false;
    // Closes the connection without a byte of reply: a server that acted on the request
    // and lost its answer.
    bool cut = false;
};

class TestHttpsServer {
  public:
    TestHttpsServer();
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    // "https://127.0.0.1:PORT/"
    std::string BaseUrl() const;
    int Port() const { return port_; }
    const std::string& CaFile() const { return certificates_.CaFile(); }

    // Replies are used in the order queued; once none is left, the responder answers
    // (when set), else the default.
    void QueueReply(ScriptedReply reply);
    void SetDefaultReply(ScriptedReply reply);
    using Responder = std::function<ScriptedReply(const RecordedRequest&)>;
    void SetResponder(Responder responder);

    std::vector<RecordedRequest> Requests() const;
    RecordedRequest LastRequest() const;

  private:
    ScriptedReply NextReply(const RecordedRequest& request);

    TestCertificates certificates_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::deque<ScriptedReply> queued_;
    ScriptedReply default_;
    Responder responder_;
    std::vector<RecordedRequest> requests_;
    std::vector<std::pair<int, int>> connections_;  // socket, peer port
};

}  // namespace shrine::test
