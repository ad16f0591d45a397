/*
 * Drives HttpClient against an HTTPS server that answers from a queue of scripted replies and
 * records what it received. A test queues replies, sends requests built by Post, then checks both
 * the HttpResponse and the server's record. Send only starts a request; its task completes while
 * the client is being driven, by Wait, PollUntil or a frame of the engine it is hooked into. A
 * failed exchange still yields a response that describes the failure, whereas destroying the
 * client faults the task instead. The server's record grows through a whole test, so tests that
 * loop compare with its size beforehand or look at its last entries.
 */
#include "engine/http/HttpClient.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestHttpsServer.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using shrine::test::ScriptedReply;
using shrine::test::TestHttpsServer;

class HttpClientTest : public testing::Test {
  protected:
    // The server's certificate comes from its own authority, so without this bundle each request
    // would fail as untrusted. Other clients made inside a test need the same call.
    HttpClientTest() { client.SetCaBundle(server.CaFile()); }

    // The path is given without a leading slash, because BaseUrl already ends in one: "login/home"
    // arrives at the server as "/login/home". The timeout of 10 seconds keeps a request that never
    // gets its reply from hanging the run.
    HttpRequest Post(const std::string& path, std::string body = "a=1") {
        HttpRequest request;
        request.url = server.BaseUrl() + path;
        request.contentType = "application/x-www-form-urlencoded";
        request.body = std::move(body);
        request.timeout = 10s;
        return request;
    }

    // Waits on the fixture's own client, so requests run one after another through it can share
    // its kept-alive connections. A failed wait is recorded without ending the test, and the
    // result is read regardless.
    HttpResponse Run(HttpRequest request) {
        auto task = client.Send(std::move(request));
        EXPECT_TRUE(client.Wait(task));
        return task.Result();
    }

    TestHttpsServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, HookedIntoAnEngineItsRepliesCompleteInAFrameUntilTheClientGoes) {
    engine::Engine engine;
    {
        // Declared in an inner scope so that the client is destroyed while the engine still runs
        // and can be given one more frame.
        HttpClient hooked;
        hooked.SetCaBundle(server.CaFile());
        hooked.HookInto(engine, /*waitForReplies=*/true);
        server.QueueReply({.status = 200, .body = "framed"});
        auto task = hooked.Send(Post("frame"));
        EXPECT_FALSE(task.IsCompleted());
        // With waitForReplies set, this single frame is enough to complete the task, although
        // nothing here polls the client or waits for the network.
        engine.Frame(1.0f / 60);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result().body, "framed");
    }
    // The gone client's hook ended with it: the sanitizer run sees no call into it.
    engine.Frame(1.0f / 60);
}

TEST_F(HttpClientTest, PostsBodyAndHeadersAndReturnsTheReply) {
    server.QueueReply({.status = 200, .body = R"({"code":0})"});
    // The body is already percent-encoded; the server must receive these exact bytes, neither
    // decoded nor encoded a second time.
    HttpRequest request = Post("login/home", "name=%E7%A5%9E&x=1");
    request.headers.emplace_back("X-Trace", "t1");

    HttpResponse response = Run(std::move(request));

    EXPECT_FALSE(response.Failed());
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"code":0})");
    auto seen = server.LastRequest();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/login/home");
    EXPECT_EQ(seen.body, "name=%E7%A5%9E&x=1");
    EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.Header("X-Trace"), "t1");
    // curl can add "Expect: 100-continue" to a POST by itself and then hold the body back until
    // the server agrees, so the header's absence is checked explicitly.
    EXPECT_FALSE(seen.HasHeader("Expect"));
}

TEST_F(HttpClientTest, EmptyPostSendsZeroLengthBody) {
    Run(Post("x", ""));
    auto seen = server.LastRequest();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "");
    // The explicit zero length tells the server that the POST is complete, so it does not wait for
    // a body.
    EXPECT_EQ(seen.Header("Content-Length"), "0");
}

TEST_F(HttpClientTest, ErrorStatusIsAnHttpErrorWithTheStatusLine) {
    // The body looks like a successful answer with code 0, yet the status alone decides: 500 makes
    // it an HTTP error. The network flag stays false because a full reply did arrive.
    server.QueueReply({.status = 500, .body = R"({"code":0,"args":{}})"});
    HttpResponse response = Run(Post("x"));
    EXPECT_TRUE(response.HttpError());
    EXPECT_FALSE(response.networkError);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.error, "HTTP/1.1 500 Internal Server Error");

    server.QueueReply({.status = 404});
    EXPECT_EQ(Run(Post("x")).error, "HTTP/1.1 404 Not Found");
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkErrorWithCurlsText) {
    shrine::test::RefusingPort refusing;
    HttpRequest request = Post("x");
    // Replaces the address Post filled in. Nothing accepts connections there, so no status line is
    // ever received and the status stays 0.
    request.url = refusing.BaseUrl() + "x";
    HttpResponse response = Run(std::move(request));
    EXPECT_TRUE(response.networkError);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("Failed to connect"), std::string::npos) << response.error;
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    shrine::test::TestCertificates otherAuthority;
    for (const std::string& bundle : {std::string(), otherAuthority.CaFile()}) {
        // Replaces the bundle the fixture's constructor set. The client is the same in both
        // passes, so the new bundle must take effect for the next request.
        client.SetCaBundle(bundle);
        HttpResponse response = Run(Post("x"));
        EXPECT_TRUE(response.networkError) << "bundle '" << bundle << "'";
        EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
    }
    // The certificate is checked during the TLS handshake, before any of the request is sent, so
    // the server must have recorded nothing.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, SlowReplyTimesOut) {
    // The client's limit caps the request's own timeout: Post asks for 10 seconds, but 150 ms
    // wins. The scripted reply never comes, so only the timeout can end this request.
    client.SetMaxTimeout(150ms);
    server.QueueReply({.delay = ScriptedReply::kForever});
    HttpResponse response = Run(Post("x"));
    EXPECT_TRUE(response.networkError);
    EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
}

TEST_F(HttpClientTest, DroppedConnectionIsANetworkError) {
    server.QueueReply({.body = "{}", .drop = true});
    HttpResponse response = Run(Post("x"));
    EXPECT_TRUE(response.networkError);
    EXPECT_FALSE(response.error.empty());
    // The scripted reply had a body, but none of it may be handed over once the exchange has
    // failed.
    EXPECT_TRUE(response.body.empty());
}

// A connection closed before a byte of the reply, on a new connection, where curl would
// never send again: a request that may be repeated goes once more, any other fails.
TEST_F(HttpClientTest, ACutOnANewConnectionIsSentOnceMoreOnlyWhenTheRequestMayBeRepeated) {
    // Each row gives the number of cuts queued ahead of the answer and the requests the server
    // should then count. With {true, 1, true, 2} the first try is cut and the second fetches
    // "answer". With {true, 2, false, 2} both tries are cut and no third follows, so the call
    // fails with "answer" still queued.
    const struct {
        bool resendable;
        int cuts;
        bool answered;
        size_t sent;
    } cases[] = {{false, 1, false, 1}, {true, 1, true, 2}, {true, 2, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cuts) + " cuts, resendable " + std::to_string(c.resendable));
        HttpClient fresh;  // no kept-alive connection
        fresh.SetCaBundle(server.CaFile());
        for (int i = 0; i < c.cuts; ++i)
            server.QueueReply({.cut = true});
        server.QueueReply({.body = "answer"});
        // Taken anew in each case, since the record also holds the requests of earlier cases and
        // the extra one that empties the queue.
        const size_t before = server.Requests().size();
        HttpRequest request = Post("x");
        request.resendable = c.resendable;
        auto task = fresh.Send(std::move(request));
        ASSERT_TRUE(fresh.Wait(task));
        const HttpResponse& response = task.Result();
        EXPECT_EQ(response.networkError, !c.answered);
        EXPECT_EQ(response.body, c.answered ? "answer" : "");
        EXPECT_EQ(server.Requests().size() - before, c.sent);
        // Without this, the next case's first request would receive the old answer instead of its
        // cut.
        if (!c.answered)
            Run(Post("x"));  // takes the answer left queued
    }
}

TEST_F(HttpClientTest, ManyRequestsAtOnceCompleteOnThePollingThread) {
    server.SetDefaultReply({.body = "ok", .delay = 20ms});
    const auto pollingThread = std::this_thread::get_id();
    std::vector<engine::Task<HttpResponse>> tasks;
    int completedHere = 0;
    for (int i = 0; i < 10; ++i) {
        tasks.push_back(client.Send(Post("n/" + std::to_string(i))));
        // Counts a completion only when the callback runs on the test's own thread, so a total of
        // 10 proves that none ran elsewhere. The plain int needs no lock for the same reason.
        tasks.back().Then([&] {
            if (std::this_thread::get_id() == pollingThread)
                ++completedHere;
        });
    }
    EXPECT_EQ(client.ActiveRequests(), 10u);
    // Once no request is active, the callbacks must have run too: the counter is read straight
    // afterwards.
    ASSERT_TRUE(client.PollUntil([&] { return client.ActiveRequests() == 0; }));
    EXPECT_EQ(completedHere, 10);
    for (auto& task : tasks)
        EXPECT_EQ(task.Result().body, "ok");
    EXPECT_EQ(server.Requests().size(), 10u);
}

TEST_F(HttpClientTest, CompletesOnlyWhenPolled) {
    auto task = client.Send(Post("x"));
    // However long the reply takes to arrive, only Poll hands it over.
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(client.Wait(task));
    EXPECT_EQ(task.Result().status, 200);
}

TEST_F(HttpClientTest, OnlyResendableRequestsReuseAKeptAliveConnection) {
    for (bool resendable : {true, false}) {
        SCOPED_TRACE(resendable ? "resendable" : "not resendable");
        HttpRequest first = Post("k");
        // The first request is resendable in both passes, so it leaves a connection open that the
        // next two could reuse.
        first.resendable = true;
        Run(std::move(first));
        for (int i = 0; i < 2; ++i) {
            HttpRequest next = Post("k");
            next.resendable = resendable;
            Run(std::move(next));
        }
        auto seen = server.Requests();
        ASSERT_GE(seen.size(), 3u);
        // The client's port identifies its connection: equal ports mean a reused one. Each pass
        // sends three requests, so the last three entries belong to the current pass.
        const int ports[] = {seen[seen.size() - 3].remotePort, seen[seen.size() - 2].remotePort,
                             seen.back().remotePort};
        if (resendable) {
            EXPECT_EQ(ports[1], ports[0]);
            EXPECT_EQ(ports[2], ports[0]);
        } else {
            EXPECT_NE(ports[1], ports[0]);
            EXPECT_NE(ports[2], ports[0]);
            // A request that may not be repeated avoids the connection of the one just before it
            // as well as the first one's.
            EXPECT_NE(ports[2], ports[1]);
        }
    }
}

// A server that acted on a request and closed the kept-alive connection without a byte of
// reply: curl sends a resendable request again on a new connection, any other never.
TEST_F(HttpClientTest, ACutOnAReusedConnectionIsResentOnlyWhenTheRequestIsResendable) {
    for (bool resendable : {true, false}) {
        SCOPED_TRACE(resendable ? "resendable" : "not resendable");
        HttpRequest warmUp = Post("warm");
        warmUp.resendable = true;
        // Leaves a kept-alive connection behind, so that the resendable request below meets its
        // cut on a reused one.
        Run(std::move(warmUp));
        const size_t before = server.Requests().size();

        server.QueueReply({.cut = true});
        server.QueueReply({.body = "second"});
        HttpRequest request = Post("apply", "unit=1");
        request.resendable = resendable;
        HttpResponse response = Run(std::move(request));

        auto seen = server.Requests();
        ASSERT_EQ(seen.size() - before, resendable ? 2u : 1u);
        // Indexing by the earlier size gives the first request after the warm-up, the one that was
        // cut. A resend must carry the same body again.
        EXPECT_EQ(seen[before].body, "unit=1");
        if (resendable) {
            EXPECT_EQ(seen.back().body, "unit=1");
            EXPECT_EQ(response.body, "second");
        } else {
            EXPECT_TRUE(response.networkError);
        }
    }
}

TEST_F(HttpClientTest, ShutdownFailsRequestsStillUnderWay) {
    server.QueueReply({.delay = ScriptedReply::kForever});
    // Declared outside the scope because the task must outlive its client to be examined.
    engine::Task<HttpResponse> task;
    {
        HttpClient shortLived;
        shortLived.SetCaBundle(server.CaFile());
        task = shortLived.Send(Post("x"));
        // Gets the request under way. Poll does not wait for replies; this one never comes, and
        // the call must still return.
        shortLived.Poll();
    }
    // Destroying the client completes the task as faulted, so the reason is read from Error() and
    // there is no response to inspect.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_NE(engine::ErrorMessage(task.Error()).find("shut down"), std::string::npos);
}

}  // namespace
