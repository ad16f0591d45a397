// The server-error policy every call component shares, seen through NewsApi: what the
// player is shown for each way a call can fail, and what the caller receives.

#include <gtest/gtest.h>

#include "api/Commons/Api/NewsApi.h"
#include "api/Commons/Api/PrizeListApi.h"
#include "engine/core/Log.h"
#include "tests/api/ApiCallFixture.h"

namespace {

using Commons::Api::NewsApi;
using shrine::test::ScriptedReply;

// Each text is compared whole, line break included, so a changed character in the game's wording
// fails the cases that use it.
constexpr const char* kNetworkText = "通信エラー\n時間をあけて再度実行してください。";
constexpr const char* kVersionText = "アプリバージョンが更新されました\nダウンロードしてください";
constexpr const char* kMainteText = "メンテナンス中です";
constexpr const char* kReloadText = "エラーが発生しました\nログイン画面に戻ります";

// The two outcomes exclude each other: the test checks that the expected dialog is up and also
// that the other one is not.
enum class Shown { ErrorDialog, ReturnToLogin };

// One row of the failure table. The player's text must match exactly, while callerMessage only has
// to occur somewhere in the error, because transport and parser errors carry further detail around
// it.
struct FailureCase {
    const char* name;
    ScriptedReply reply;
    Shown shown;
    const char* text;
    const char* callerMessage;  // contained in what the caller receives
};

// The status defaults to 200, so a row that gives only a body reaches the mapping and the code
// checks instead of failing as an HTTP error.
ScriptedReply Body(std::string body, int status = 200) {
    return ApiCallTest::Reply(std::move(body), status);
}

ScriptedReply Dropped() {
    ScriptedReply reply;
    reply.drop = true;
    return reply;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class CallPolicy : public ApiCallTest, public testing::WithParamInterface<FailureCase> {};

// Runs one table row from request to dialog. The reply is queued and the log capture opened before
// Execute, so neither the answer nor an early log line can be missed.
TEST_P(CallPolicy, ShowsOneFixedDialogAndHandsThePlainErrorOn) {
    const FailureCase& c = GetParam();
    server.QueueReply(c.reply);
    engine::LogCapture log;
    auto& api = Add<NewsApi>();

    auto call = api.Execute();
    // Checked before FailureOf drives the call to its end, so the indicator has to come up within
    // Execute itself and not when the reply arrives.
    EXPECT_TRUE(Busy()) << "shown before the request";
    std::string message = FailureOf(call);

    EXPECT_NE(message.find(c.callerMessage), std::string::npos) << message;
    EXPECT_FALSE(Busy());
    // The count must be exactly one: a failure handled twice, say by the call and again by its
    // caller, would write this line a second time. The success test below expects no such line.
    EXPECT_EQ(log.Count("DiaLogTauchBan起動"), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("Commons.Api.NewsApi failed: ")) << log.Joined();
    if (c.shown == Shown::ErrorDialog) {
        EXPECT_TRUE(ErrorShown());
        EXPECT_FALSE(ReturnShown());
        EXPECT_EQ(ErrorText(), c.text);
    } else {
        EXPECT_TRUE(ReturnShown());
        EXPECT_FALSE(ErrorShown());
        EXPECT_EQ(ReturnText(), c.text);
    }
}

// Codes 7 and -1 stand for codes with no rule of their own and end like code 1. The maintenance
// flag wins over the code: code 3 alone gives the version text, but code 3 with mainteFlg gives
// the maintenance text and the return to login. Status500WithJson has a body that would pass as
// success, so only the status can make it fail. The names become test name suffixes, so they must
// be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryWayOfFailing, CallPolicy,
    testing::Values(
        FailureCase{"Code1", Body(R"({"code":1,"args":{}})"), Shown::ErrorDialog, kNetworkText,
                    "エラー"},
        FailureCase{"Code7", Body(R"({"code":7,"args":{}})"), Shown::ErrorDialog, kNetworkText,
                    "エラー"},
        FailureCase{"NegativeCode", Body(R"({"code":-1,"args":{}})"), Shown::ErrorDialog,
                    kNetworkText, "エラー"},
        FailureCase{"Code2", Body(R"({"code":2,"args":{}})"), Shown::ReturnToLogin, kReloadText,
                    "login画面に戻す"},
        FailureCase{"Code3", Body(R"({"code":3,"args":{}})"), Shown::ErrorDialog, kVersionText,
                    "バージョンの不一致"},
        FailureCase{"Maintenance", Body(R"({"code":0,"args":{"mainteFlg":true}})"),
                    Shown::ReturnToLogin, kMainteText, "メンテナンス中"},
        FailureCase{"MaintenanceBeforeCode3", Body(R"({"code":3,"args":{"mainteFlg":true}})"),
                    Shown::ReturnToLogin, kMainteText, "メンテナンス中"},
        FailureCase{"MaintenanceBeforeCode2", Body(R"({"code":2,"args":{"mainteFlg":true}})"),
                    Shown::ReturnToLogin, kMainteText, "メンテナンス中"},
        FailureCase{"Status500WithJson", Body(R"({"code":0,"args":{}})", 500), Shown::ErrorDialog,
                    kNetworkText, "500"},
        FailureCase{"NotJson", Body("<html>oops</html>"), Shown::ErrorDialog, kNetworkText,
                    "not valid JSON"},
        FailureCase{"NotAnObject", Body("[1,2]"), Shown::ErrorDialog, kNetworkText,
                    "not a JSON object"},
        FailureCase{"WrongMemberType", Body(R"({"code":"zero","args":{}})"), Shown::ErrorDialog,
                    kNetworkText, "code"},
        FailureCase{"ConnectionDropped", Dropped(), Shown::ErrorDialog, kNetworkText, ""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(ApiCallTest, SuccessReturnsTheReplyAndHidesTheIndicator) {
    server.QueueReply(Reply(R"({"code":0,"args":{"allUserNewsList":[{"title":"祭","text":"本日",
        "created_at":"2024-01-01"}],"userNewsList":[],"version":"1.0.0"}})"));
    engine::LogCapture log;
    auto& api = Add<NewsApi>();
    auto call = api.Execute();
    EXPECT_TRUE(Busy());
    Finish(call);

    // An ASSERT, because the lines below read the result, which a faulted call does not have.
    ASSERT_FALSE(call.IsFaulted()) << engine::ErrorMessage(call.Error());
    EXPECT_FALSE(Busy());
    ASSERT_EQ(call.Result().args.allUserNewsList.size(), 1u);
    EXPECT_EQ(call.Result().args.allUserNewsList[0].title, "祭");
    // The reply is available in two places, the task's result and the component's Data, and both
    // are checked.
    EXPECT_EQ(api.Data.args.allUserNewsList[0].text, "本日");
    EXPECT_FALSE(ErrorShown());
    EXPECT_FALSE(ReturnShown());
    EXPECT_FALSE(log.Contains("DiaLogTauchBan起動"));
}

// Two components treat Data differently after a failure. NewsApi keeps the refused reply with its
// code 1, while PrizeListApi drops what an earlier success had stored.
TEST_F(ApiCallTest, ARefusedReplyStaysInDataButAFailedPrizeListLeavesItEmpty) {
    server.QueueReply(Reply(R"({"code":1,"args":{"userNewsList":[{"title":"残る"}]}})"));
    auto& news = Add<NewsApi>();
    FailureOf(news.Execute());
    ASSERT_EQ(news.Data.args.userNewsList.size(), 1u);
    EXPECT_EQ(news.Data.code, 1);

    auto& prizes = Add<Commons::Api::PrizeListApi>();
    server.QueueReply(Reply(R"({"code":0,"args":{"prizeList":[{"prizeId":4}],"omikujiPoint":9}})"));
    // This first call has to succeed and fill Data. Otherwise the empty list after the 503 would
    // only show that nothing was ever stored.
    Finish(prizes.Execute());
    ASSERT_EQ(prizes.Data.args.prizeList.size(), 1u);
    server.QueueReply(Reply("{}", 503));
    EXPECT_NE(FailureOf(prizes.Execute()), "(succeeded)");
    EXPECT_TRUE(prizes.Data.args.prizeList.empty());
    // The points fall from 9 back to 0, so the whole reply is reset and not just the list.
    EXPECT_EQ(prizes.Data.args.omikujiPoint, 0);
}

TEST_F(ApiCallTest, ACallWithoutTheDialogHubOrIndicatorStillFailsPlainly) {
    engine::Destroy(*engine.Find("Dialogs"));
    engine::Destroy(*engine.Find("Busy"));
    // A frame passes after the two objects are destroyed, so the call starts in a scene that has
    // already run without them.
    engine.Frame(1.0f / 60);
    server.QueueReply(Reply(R"({"code":3,"args":{}})"));
    // Compared whole here: the caller gets the plain version error even though there is nothing to
    // show it with.
    EXPECT_EQ(FailureOf(Add<NewsApi>().Execute()), "バージョンの不一致");
}

TEST_F(ApiCallTest, ACallWhoseSceneIsGoneCompletesWithoutTouchingIt) {
    server.QueueReply(Reply(R"({"code":0,"args":{"userNewsList":[{"title":"遅い"}]}})"));
    auto call = Add<NewsApi>().Execute();
    // The order matters: the call is already under way when its object goes, and the reply is only
    // handled afterwards, in Finish.
    engine::Destroy(*engine.Find("Caller"));
    engine.Frame(1.0f / 60);
    Finish(call);
    ASSERT_FALSE(call.IsFaulted());
    // Read from the task, which owns its result. The component and its Data went with the scene
    // object.
    EXPECT_EQ(call.Result().args.userNewsList[0].title, "遅い");
    EXPECT_FALSE(Busy());
}

// Tokens, form bodies and reply bodies carry the player's credentials.
TEST_F(ApiCallTest, NeitherTokensNorBodiesReachTheLog) {
    StoreSession("user-4711", "login-tok-SECRET", "session-tok-SECRET");
    engine::LogCapture log;
    server.QueueReply(Reply(R"({"code":0,"args":{"userNewsList":[{"title":"reply-text-OK"}]}})"));
    Finish(Add<NewsApi>().Execute());
    server.QueueReply(Reply(R"({"code":1,"args":{"userNewsList":[{"title":"reply-text-NG"}]}})"));
    FailureOf(Add<NewsApi>().Execute());
    // Cut off on purpose after a token. A parser error that quoted its input would carry that
    // token into the log.
    server.QueueReply(Reply(R"({"sessionToken":"reply-tok-SECRET", broken)"));
    FailureOf(Add<NewsApi>().Execute());

    ASSERT_EQ(server.Requests().size(), 3u);
    // Shows that the token really was sent, so its absence from the log means something.
    ASSERT_NE(server.LastRequest().body.find("login-tok-SECRET"), std::string::npos);
    // Fragments cover several values at once: "tok-SECRET" matches the login, session and reply
    // tokens, and "reply-text" matches both the accepted and the refused title. Field names are
    // listed too, so a body logged with its values masked would still be caught.
    for (const char* secret : {"user-4711", "tok-SECRET", "reply-text", "userId=", "loginToken",
                               "sessionToken", "title"}) {
        EXPECT_FALSE(log.Contains(secret)) << secret << " in:\n" << log.Joined();
    }
    EXPECT_TRUE(log.Contains("failed")) << "the failures are logged, without their bodies";
}

}  // namespace
