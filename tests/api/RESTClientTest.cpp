/*
 * Posts through a real engine::HttpClient to an HTTPS server run by the fixture, then checks both
 * what the server recorded and what the returned task holds. A test that needs a particular reply
 * queues it, or sets a responder, before it posts; it then waits on the shared HttpClient and
 * reads the task. RESTClient sends through that same HttpClient, so the CA bundle and the timeout
 * cap set there govern its calls.
 */
#include "api/RESTClient.h"

#include <gtest/gtest.h>

#include <set>

#include "api/Contract/Authentication.h"
#include "api/Contract/RankingData.h"
#include "engine/core/Log.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestHttpsServer.h"

namespace {

using namespace std::chrono_literals;
using shrine::test::ScriptedReply;
using shrine::test::TestHttpsServer;

class RESTClientTest : public testing::Test {
  protected:
    RESTClientTest() : client(server.BaseUrl() + "api/", http) {
        http.SetCaBundle(server.CaFile());
    }

    template <class T>
    T Await(engine::Task<T> task) {
        // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function returning
        // void. A wait that fails is therefore reported and Result() is still called.
        EXPECT_TRUE(http.Wait(task));
        return task.Result();
    }

    // The message of the call's failure, or "(succeeded)".
    template <class T>
    std::string FailureOf(engine::Task<T> task) {
        EXPECT_TRUE(http.Wait(task));
        // A call that unexpectedly succeeds yields text that none of the expected messages match,
        // so the caller's search fails instead of Error() being read from a good task.
        if (!task.IsFaulted())
            return "(succeeded)";
        return engine::ErrorMessage(task.Error());
    }

    // The order matters: client is built from server.BaseUrl() and http, so both are declared
    // before it. Destruction runs the other way, with the server going last.
    TestHttpsServer server;
    engine::HttpClient http;
    RESTClient client;
};

TEST_F(RESTClientTest, FormGoesOutEncodedInInsertionOrder) {
    // "aFirst" would sort to the front but must stay fourth, which shows the form is not
    // reordered. A space becomes "+", so a literal "+" has to become %2B; 神 goes out as its three
    // UTF-8 bytes, E7 A5 9E. An empty value keeps its key and "=".
    FormData form = {{"userId", "u 1"},
                     {"name", "神社&=+/~"},
                     {"version", "1.0.0"},
                     {"aFirst", ""},
                     {"coin", "-12"}};
    Await(client.Post<Contract::Authentication>("login/authentication", form));

    auto seen = server.LastRequest();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/api/login/authentication");
    EXPECT_EQ(seen.body,
              "userId=u+1&name=%E7%A5%9E%E7%A4%BE%26%3D%2B%2F%7E&version=1.0.0&aFirst=&coin=-12");
    EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(RESTClientTest, NoFormAndEmptyFormSendAnEmptyBody) {
    Await(client.Post<Contract::Authentication>("login/home"));
    Await(client.Post<Contract::Authentication>("login/home", FormData{}));
    // Both posts must look the same to the server: leaving the form out still sends a form content
    // type and an explicit zero length.
    for (const auto& seen : server.Requests()) {
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.body, "");
        EXPECT_EQ(seen.Header("Content-Length"), "0");
        EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
    }
}

TEST_F(RESTClientTest, PathIsAppendedAsWritten) {
    for (std::string path :
         {"login/home", "fortune/draw/", "fortune/isDraw/", "fortune/exchange"}) {
        // The base URL ends in "api/", so the paths have no leading slash. A trailing slash is
        // neither added nor removed: "fortune/draw/" keeps its own and "login/home" gains none.
        EXPECT_EQ(client.getURL(path), server.BaseUrl() + "api/" + path);
        Await(client.Post<Contract::Authentication>(path));
        EXPECT_EQ(server.LastRequest().path, "/api/" + path);
    }
}

TEST_F(RESTClientTest, RequestsCarryOnlyTheClientsOwnHeadersUnlessSomeAreSet) {
    Await(client.Post<Contract::Authentication>("x"));
    std::set<std::string> names;
    for (const auto& [name, value] : server.LastRequest().headers)
        names.insert(name);
    // The whole set is compared, so one additional header added by the transport, such as a
    // User-Agent, fails the test.
    EXPECT_EQ(names, (std::set<std::string>{"Accept", "Content-Length", "Content-Type", "Host"}));

    // The list is changed after the client was built and after a first call, so it has to be read
    // again for the next post.
    client.headers.emplace_back("X-Debug", "1");
    Await(client.Post<Contract::Authentication>("x"));
    EXPECT_EQ(server.LastRequest().Header("X-Debug"), "1");
}

TEST_F(RESTClientTest, ReplyIsMappedIgnoringExtraMembersAndKeepingDefaultsForMissingOnes) {
    // "bonus" and "server" have no counterpart in the contract and must not fail the mapping.
    // dailyFortuneRemaining and mainteFlg are absent from the reply and must come out as 0 and
    // false.
    server.QueueReply({.body = R"({"code":0,"args":{"sessionToken":"s-1","ticket":4,
                                   "bonus":99,"version":"0.0.0"},"server":"x"})"});
    auto reply = Await(client.Post<Contract::Authentication>("login/authentication"));
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.args.sessionToken, "s-1");
    EXPECT_EQ(reply.args.ticket, 4);
    EXPECT_EQ(reply.args.version, "0.0.0");
    EXPECT_EQ(reply.args.dailyFortuneRemaining, 0);
    EXPECT_FALSE(reply.args.mainteFlg);

    server.QueueReply(
        {.body = R"({"code":0,"args":{"topRanking":[{"rank":1,"name":"巫女","record":120}],
                                   "userRanking":[]}})"});
    auto ranking = Await(client.Post<Contract::RankingData>("game/ranking"));
    // Fatal, because the next lines index element 0.
    ASSERT_EQ(ranking.args.topRanking.size(), 1u);
    EXPECT_EQ(ranking.args.topRanking[0].name, "巫女");
    EXPECT_EQ(ranking.args.topRanking[0].record, 120);
    EXPECT_TRUE(ranking.args.userRanking.empty());
}

TEST_F(RESTClientTest, ReplyWithoutArgsLeavesArgsEmpty) {
    // A non-zero code is no failure at this level: the task completes and the code is passed on to
    // the caller.
    server.QueueReply({.body = R"({"code":2})"});
    auto reply = Await(client.Post<Contract::Authentication>("x"));
    EXPECT_EQ(reply.code, 2);
    EXPECT_EQ(reply.args.sessionToken, "");
    EXPECT_EQ(reply.args.version, "");
}

TEST_F(RESTClientTest, FailuresCarryTheTransportsOrTheMappersText) {
    struct Case {
        ScriptedReply reply;
        std::string expected;
    };
    // The first two bodies would map without trouble, so the status alone has to fail them. The
    // next three arrive with no error status and fail in the mapper, at parsing, at the top-level
    // type and at a member's type. The last is cut off by the server.
    const Case cases[] = {
        {{.status = 500, .body = R"({"code":0,"args":{}})"}, "HTTP/1.1 500 Internal Server Error"},
        {{.status = 403, .body = R"({"code":0})"}, "HTTP/1.1 403 Forbidden"},
        {{.body = "<html>Service Unavailable</html>", .contentType = "text/html"},
         "not valid JSON"},
        {{.body = R"([{"code":0}])"}, "not a JSON object"},
        {{.body = R"({"code":"0"})"}, "'code' should be a number"},
        {{.body = "{}", .drop = true}, "transfer closed"},
    };
    for (const Case& c : cases) {
        server.QueueReply(c.reply);
        std::string failure = FailureOf(client.Post<Contract::Authentication>("x"));
        // Only a part of the message is compared, so text around it may vary.
        EXPECT_NE(failure.find(c.expected), std::string::npos)
            << "expected '" << c.expected << "', got '" << failure << "'";
    }
}

TEST_F(RESTClientTest, PostsUseTheTenSecondTimeout) {
    // MakeFormPost hands back the request, so its timeout can be read without waiting ten seconds
    // for it to pass.
    EXPECT_EQ(client.MakeFormPost("x", {}).timeout, 10s);
    EXPECT_EQ(RESTClient::kPostTimeout, 10s);
}

TEST_F(RESTClientTest, SilentServerFailsTheCallAsATimeout) {
    // Long enough for the handshake under ThreadSanitizer on a loaded machine, so the one
    // request is sent before the call gives up.
    http.SetMaxTimeout(500ms);
    server.QueueReply({.delay = ScriptedReply::kForever});
    // The reply never comes, so the 500 ms cap has to end the call ahead of the post's own ten
    // seconds.
    EXPECT_NE(FailureOf(client.Post<Contract::Authentication>("x")).find("timed out"),
              std::string::npos);
    EXPECT_EQ(server.Requests().size(), 1u) << "no retry";
}

TEST_F(RESTClientTest, RefusedConnectionFails) {
    shrine::test::RefusingPort refusing;
    RESTClient nowhere(refusing.BaseUrl() + "api/", http);
    EXPECT_NE(FailureOf(nowhere.Post<Contract::Authentication>("x")).find("Failed to connect"),
              std::string::npos);
}

TEST_F(RESTClientTest, ManyCallsAtOnceEachGetTheirOwnReply) {
    // Each reply echoes its request's number, and the first requests are held longest, so
    // the replies come back in the reverse order of the calls.
    constexpr int kCalls = 5;
    server.SetResponder([](const shrine::test::RecordedRequest& request) {
        // For the body "n=3" the text after "=" gives 3, and the delay is 10 * (5 - 3) = 20 ms.
        // Call 0 is held for 50 ms and call 4 for 10 ms.
        const int n = std::stoi(request.body.substr(request.body.find('=') + 1));
        return ScriptedReply{.body = R"({"code":0,"args":{"ticket":)" + std::to_string(n) + "}}",
                             .delay = std::chrono::milliseconds(10 * (kCalls - n))};
    });
    std::vector<engine::Task<Contract::Authentication>> calls;
    for (int i = 0; i < kCalls; ++i) {
        calls.push_back(
            client.Post<Contract::Authentication>("x", FormData{{"n", std::to_string(i)}}));
    }
    // Waits for all the calls together, since waiting for them one by one would not require them
    // to be in flight at once.
    ASSERT_TRUE(http.PollUntil([&] { return http.ActiveRequests() == 0; }));
    for (int i = 0; i < kCalls; ++i)
        EXPECT_EQ(calls[i].Result().args.ticket, i) << "call " << i;
}

TEST_F(RESTClientTest, CallOutlivesItsClient) {
    auto shortLived = std::make_unique<RESTClient>(server.BaseUrl(), http);
    auto call = shortLived->Post<Contract::Authentication>("x");
    // The client goes before the call is waited for, so finishing the call must not touch its
    // members. The HttpClient belongs to the fixture and lives on.
    shortLived.reset();
    ASSERT_TRUE(http.Wait(call));
    EXPECT_EQ(call.Result().code, 0);
}

TEST_F(RESTClientTest, NeitherFormNorReplyReachesTheLog) {
    engine::LogCapture log;
    server.QueueReply({.body = R"({"code":0,"args":{"sessionToken":"reply-secret"}})"});
    Await(client.Post<Contract::Authentication>("x", FormData{{"loginToken", "form-secret"}}));
    // The trailing comma makes this reply invalid JSON, so the failure path is covered too, where
    // an error text could quote the body.
    server.QueueReply({.body = R"({"args":{"sessionToken":"reply-secret"},})"});
    FailureOf(client.Post<Contract::Authentication>("x", FormData{{"loginToken", "form-secret"}}));
    // "secret" is part of both the form's and the reply's value, so one search covers both
    // directions.
    EXPECT_FALSE(log.Contains("secret")) << log.Joined();
}

}  // namespace
