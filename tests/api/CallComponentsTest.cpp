// What each call component sends, and the particulars some of them add to the policy.

#include <gtest/gtest.h>

#include <functional>

#include "api/Commons/Api/AuthenticationApi.h"
#include "api/Commons/Api/CreateUserApi.h"
#include "api/Commons/Api/ExchangeVoucherApi.h"
#include "api/Commons/Api/HomeApi.h"
#include "api/Commons/Api/LotteryResultListApi.h"
#include "api/Commons/Api/NewsApi.h"
#include "api/Commons/Api/PrizeApplyApi.h"
#include "api/Commons/Api/PrizeListApi.h"
#include "api/Commons/Api/RankingApi.h"
#include "api/Commons/Api/ReceiveEntryApi.h"
#include "api/Commons/Api/RecordApi.h"
#include "api/Commons/Api/RegisterLoginTokenApi.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Log.h"
#include "shell/DialogManager.h"
#include "tests/api/ApiCallFixture.h"

namespace {

using namespace Commons::Api;

class CallForms : public ApiCallTest {
  public:
    // Adds a fresh component for each call. Finish checks only that the task completed, not that
    // it succeeded, so a test that uses this must look for failures itself, as the table below
    // does with ErrorShown().
    template <class Api, class... Args>
    void Call(Args... args) {
        Finish(Add<Api>().Execute(args...));
    }
};

// One stored session serves all the rows. No reply is queued, so the test looks only at what was
// sent and that no error dialog came up.
TEST_F(CallForms, EachCallPostsItsPathWithTheSessionFieldsFirst) {
    StoreSession("u-1", "login tok", "sess&tok");
    // The stored values hold a space and an "&" on purpose: they must arrive as "+" and "%26", or
    // the "&" would split the session token into two fields.
    const std::string session =
        "userId=u-1&loginToken=login+tok&sessionToken=sess%26tok&version=1.0.0";
    // None compares the whole body, which also proves that no key was added. OwnKey splits the key
    // off first, because the call makes it afresh and only its form can be checked. The exchange
    // row is None although it carries a key: its caller supplies "k-1", so the body is known in
    // full.
    enum Key { None, OwnKey };
    struct Row {
        const char* path;
        std::string body;
        Key key;
        std::function<void(CallForms&)> call;
    };
    const Row rows[] = {
        {"fortune/exchange", session + "&coin=12&idempotencyKey=k-1", None,
         [](CallForms& t) { t.Call<ExchangeVoucherApi>(12, std::string("k-1")); }},
        {"game/record", session + "&record=-3", OwnKey,
         [](CallForms& t) { t.Call<RecordApi>(-3); }},
        {"game/ranking", session, None, [](CallForms& t) { t.Call<RankingApi>(); }},
        {"prize/list", session, None, [](CallForms& t) { t.Call<PrizeListApi>(); }},
        {"prize/apply", session + "&prizeId=5&unit=2", OwnKey,
         [](CallForms& t) { t.Call<PrizeApplyApi>(5, 2); }},
        {"lottery/check", session, None, [](CallForms& t) { t.Call<LotteryResultListApi>(); }},
        {"receive/entry", session + "&prizeId=4&mail=miko%40example.jp", OwnKey,
         [](CallForms& t) { t.Call<ReceiveEntryApi>(4, std::string("miko@example.jp")); }},
        {"news/list", session, None, [](CallForms& t) { t.Call<NewsApi>(); }},
        {"login/registerLoginToken", "version=1.0.0", None,
         [](CallForms& t) { t.Call<RegisterLoginTokenApi>(); }},
        {"login/createUser", "loginToken=login+tok&version=1.0.0&name=%E5%B7%AB%E5%A5%B3", OwnKey,
         [](CallForms& t) {
             // The login calls that take a FormData send its fields in the given order, without
             // the session fields in front. The name goes out as percent-encoded UTF-8, three
             // bytes for each of its two characters.
             t.Call<CreateUserApi>(
                 FormData{{"loginToken", "login tok"}, {"version", "1.0.0"}, {"name", "巫女"}});
         }},
        {"login/authentication", "loginToken=login+tok&userId=u-1&version=1.0.0", None,
         [](CallForms& t) {
             t.Call<AuthenticationApi>(
                 FormData{{"loginToken", "login tok"}, {"userId", "u-1"}, {"version", "1.0.0"}});
         }},
        {"login/home", "", None, [](CallForms& t) { t.Call<HomeApi>(); }},
    };
    for (const Row& row : rows) {
        row.call(*this);
        // LastRequest() must be read before the next row sends its own.
        auto seen = server.LastRequest();
        EXPECT_EQ(seen.path, std::string("/api/") + row.path);
        if (row.key == OwnKey) {
            const auto [fields, key] = SplitKey(seen.body);
            EXPECT_EQ(fields, row.body) << row.path;
            EXPECT_TRUE(IsMadeKey(key)) << row.path << ": " << seen.body;
        } else {
            EXPECT_EQ(seen.body, row.body) << row.path;
        }
        EXPECT_FALSE(ErrorShown()) << row.path;
    }
}

// Nothing is stored, so the three session keys read as their default "". The fields are still
// sent, and the version is there because it does not come from the store.
TEST_F(CallForms, AFreshInstallSendsEmptySessionFields) {
    Call<NewsApi>();
    EXPECT_EQ(server.LastRequest().body, "userId=&loginToken=&sessionToken=&version=1.0.0");
}

// Each code's own text, one dialog only, and a failure for the login flow.
TEST_F(ApiCallTest, ARefusedUserNameShowsItsOwnTextOnce) {
    // Error codes 1 to 5 with the full dialog text, title line included.
    const std::pair<int, const char*> cases[] = {
        {1, "エラー\nユーザー名が長すぎます"},
        {2, "エラー\nユーザー名に使用できない文字が含まれています"},
        {3, "エラー\nユーザー名に使用できない言葉が含まれています"},
        {4, "エラー\nユーザー名が入力されていません"},
        {5, "エラー\nこのユーザー名はすでに使われています"},
    };
    for (const auto& [error, text] : cases) {
        SCOPED_TRACE(error);
        server.QueueReply(
            Reply(R"({"code":0,"args":{"userId":"9","error":)" + std::to_string(error) + "}}"));
        // A new capture for each case, so the count below covers this call's log lines alone.
        engine::LogCapture log;
        auto& api = Add<CreateUserApi>();
        // The caller gets only the title as its message; the detailed text goes to the dialog.
        EXPECT_EQ(FailureOf(api.Execute(FormData{{"name", "x"}})), "エラー");
        // ErrorShown() cannot tell one opening from two, so the dialog's log line is counted
        // instead.
        EXPECT_EQ(log.Count("DiaLogTauchBan起動"), 1u) << log.Joined();
        EXPECT_TRUE(ErrorShown());
        EXPECT_FALSE(ReturnShown());
        EXPECT_EQ(ErrorText(), text);
        EXPECT_FALSE(Busy());
        // The refused reply is still kept in the component's Data.
        EXPECT_EQ(api.Data.args.error, error);
        // The dialog must be closed and its fade run out, or the next case would find this one
        // still showing.
        Manager::DialogManager::Instance()->CloseErrorDiaLog();
        Run(0.5f);
    }
}

// 0, 6 and -1 lie just outside or beyond the known codes 1 to 5. The call succeeds and hands the
// number on in its result. Nothing in the loop closes a dialog, so one check at the end serves all
// three.
TEST_F(ApiCallTest, UnknownUserNameErrorsPassAsSuccess) {
    for (int error : {0, 6, -1}) {
        server.QueueReply(
            Reply(R"({"code":0,"args":{"userId":"9","error":)" + std::to_string(error) + "}}"));
        auto call = Add<CreateUserApi>().Execute(FormData{});
        EXPECT_EQ(FailureOf(call), "(succeeded)") << error;
        EXPECT_EQ(call.Result().args.error, error);
    }
    EXPECT_FALSE(ErrorShown());
}

// The name check comes after the result code: a refused call shows only the code's dialog.
TEST_F(ApiCallTest, ACodeFailureOutranksTheUserNameCheck) {
    // Error 2 alone would bring its own user name text; with code 1 beside it the general
    // communication text must appear.
    server.QueueReply(Reply(R"({"code":1,"args":{"error":2}})"));
    EXPECT_EQ(FailureOf(Add<CreateUserApi>().Execute(FormData{})), "エラー");
    EXPECT_EQ(ErrorText(), "通信エラー\n時間をあけて再度実行してください。");
}

TEST_F(ApiCallTest, RankingHandsOutTheTopListAndThePlayersEntry) {
    server.QueueReply(Reply(R"({"code":0,"args":{
        "topRanking":[{"rank":1,"name":"巫女","record":900},{"rank":2,"name":"猫","record":800}],
        "userRanking":[{"rank":14,"name":"私","record":120}]}})"));
    // The lists are read from the component after the call, so the reference is kept.
    auto& api = Add<RankingApi>();
    Finish(api.Execute());
    // The list is as long as the reply made it, two entries here, not filled up to ten. The sizes
    // are asserted before the entries are indexed.
    ASSERT_EQ(api.GetTop10Data().size(), 2u);
    EXPECT_EQ(api.GetTop10Data()[1].name, "猫");
    ASSERT_EQ(api.MyRankData().size(), 1u);
    EXPECT_EQ(api.MyRankData()[0].rank, 14);
    EXPECT_EQ(api.MyRankData()[0].record, 120);
}

TEST_F(ApiCallTest, HomeFailsQuietlyWithOnePlainError) {
    server.QueueReply(Reply(R"({"code":0,"args":{"dailyFortuneRemaining":1,"currentUt":5}})"));
    auto& api = Add<HomeApi>();
    auto ok = api.Execute();
    // Checked while the call is still pending; after Finish an indicator could already be down
    // again.
    EXPECT_FALSE(Busy()) << "no indicator for this call";
    Finish(ok);
    ASSERT_FALSE(ok.IsFaulted());
    EXPECT_EQ(ok.Result().args.currentUt, 5);

    // Started after the successful call, so the logged line must come from a failure.
    engine::LogCapture log;
    server.QueueReply(Reply(R"({"code":1,"args":{}})"));
    // A refusal by result code and an HTTP 500 reach the caller as the same message, "string", and
    // neither opens a dialog.
    EXPECT_EQ(FailureOf(api.Execute()), "string");
    EXPECT_TRUE(log.Contains("Array is empty, or not valid.")) << log.Joined();
    // The refused reply is still mapped into Data, so its code can be read after the failure.
    EXPECT_EQ(api.Data.code, 1);
    server.QueueReply(Reply("{}", 500));
    EXPECT_EQ(FailureOf(api.Execute()), "string");
    EXPECT_FALSE(ErrorShown());
    EXPECT_FALSE(ReturnShown());
    EXPECT_FALSE(Busy());
}

TEST_F(ApiCallTest, LayoutsCarryTheCallComponentsByTheirDottedNames) {
    std::string yaml = "objects:\n  - name: Holder\n    components:\n";
    for (const char* name :
         {"RegisterLoginTokenApi", "CreateUserApi", "AuthenticationApi", "ExchangeVoucherApi",
          "RecordApi", "RankingApi", "PrizeListApi", "PrizeApplyApi", "LotteryResultListApi",
          "ReceiveEntryApi", "NewsApi", "HomeApi"}) {
        // The six spaces put each entry in the components list opened above; the loader looks the
        // type up by this dotted name.
        yaml += std::string("      - {type: Commons.Api.") + name + "}\n";
    }
    // Holder is loaded into the scene that already has the dialog hub and the indicator.
    engine::LayoutLoader::LoadSceneText(yaml, "holder.yaml", engine.ActiveScene());
    // Finding the component by its C++ type shows that the dotted name led to the right class, and
    // running it shows that a component made from a layout works like one made by Add().
    auto* news = engine.Find("Holder")->GetComponent<NewsApi>();
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->TypeName(), "Commons.Api.NewsApi");
    Finish(news->Execute());
    EXPECT_EQ(server.LastRequest().path, "/api/news/list");
}

}  // namespace
