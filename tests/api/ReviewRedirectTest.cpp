// The three login-phase calls move the game to the review server when a reply names a
// version other than "0.0.0", and post the same form once more there.

#include <gtest/gtest.h>

#include <functional>

#include "api/ApiUrlSingleton.h"
#include "api/Commons/Api/AuthenticationApi.h"
#include "api/Commons/Api/CreateUserApi.h"
#include "api/Commons/Api/NewsApi.h"
#include "api/Commons/Api/RegisterLoginTokenApi.h"
#include "engine/core/Log.h"
#include "tests/api/ApiCallFixture.h"

namespace {

using Base::ApiUrlSingleton;

// Declared ahead because the two types need each other: LoginCall's function takes a Redirect, and
// Redirect's base class takes LoginCall as its parameter.
class Redirect;

// One row per login call. The path is written without the leading "/api/", which the test adds
// when it compares.
struct LoginCall {
    const char* name;
    const char* path;
    // Starts the call on a new component; the task reports only completion and failure.
    std::function<engine::Task<void>(Redirect&)> start;
};

void PrintTo(const LoginCall& c, std::ostream* out) {
    *out << c.name;
}

class Redirect : public ApiCallTest, public testing::WithParamInterface<LoginCall> {
  public:
    // Public, unlike the fixture's usual helpers, because the lambdas in the table below call it
    // from outside the class. The arguments are taken by value, and an API whose Execute needs no
    // form is simply given none.
    template <class Api, class... Args>
    static engine::Task<void> Run(Redirect& test, Args... args) {
        auto& api = test.Add<Api>();
        auto call = api.Execute(args...);
        return Forward(call);
    }

  private:
    // Turns tasks of different reply types into one Task<void>, so a single table can hold all the
    // calls. The awaited task is a by-value parameter and so lives in the coroutine's own frame
    // until it is done. A failure passes through the co_await to the outer task.
    template <class T>
    static engine::Task<void> Forward(engine::Task<T> call) {
        co_await call;
    }
};

const FormData kForm = {{"loginToken", "tok"}, {"userId", "7"}, {"version", "1.0.0"}};

TEST_P(Redirect, AnotherVersionRepeatsTheSameFormOnceOnTheReviewServer) {
    // The first reply's error is never reported: the repeated one decides.
    server.QueueReply(Reply(R"({"code":1,"args":{"version":"2.0.0","mainteFlg":true}})"));
    // Set as the default and not queued once, so a wrong third request would also be answered and
    // then show up in the count. Its version "9.9.9" would cause another switch if it were looked
    // at.
    review.SetDefaultReply(Reply(R"({"code":0,"args":{"version":"9.9.9"}})"));
    engine::LogCapture log;

    auto call = GetParam().start(*this);
    EXPECT_EQ(FailureOf(call), "(succeeded)");

    ASSERT_EQ(server.Requests().size(), 1u);
    ASSERT_EQ(review.Requests().size(), 1u) << "the second reply's version is not examined";
    EXPECT_EQ(review.LastRequest().path, std::string("/api/") + GetParam().path);
    EXPECT_EQ(review.LastRequest().body, server.LastRequest().body);
    EXPECT_TRUE(ApiUrlSingleton::Instance().SinsaFlg());
    EXPECT_FALSE(Busy());
    EXPECT_FALSE(ErrorShown());
    EXPECT_FALSE(ReturnShown());

    // The switch lasts: the next call of any kind goes to the review server.
    Finish(Add<Commons::Api::NewsApi>().Execute());
    // Two requests now: the repeated login call and the news call after it. The first server stays
    // at one.
    EXPECT_EQ(review.Requests().size(), 2u);
    EXPECT_EQ(server.Requests().size(), 1u);
}

// The three replies are used up in order by three starts, each on a new component. The last one
// carries code 3, so the usual error handling still runs when there is no switch.
TEST_P(Redirect, VersionZeroOrNoneIsProcessedWhereItCameFrom) {
    server.QueueReply(Reply(R"({"code":0,"args":{"version":"0.0.0"}})"));
    server.QueueReply(Reply(R"({"code":0,"args":{}})"));
    server.QueueReply(Reply(R"({"code":3,"args":{"version":""}})"));
    EXPECT_EQ(FailureOf(GetParam().start(*this)), "(succeeded)");
    EXPECT_EQ(FailureOf(GetParam().start(*this)), "(succeeded)");
    EXPECT_EQ(FailureOf(GetParam().start(*this)), "バージョンの不一致");
    EXPECT_TRUE(review.Requests().empty());
    EXPECT_FALSE(ApiUrlSingleton::Instance().SinsaFlg());
}

// The reverse of the first test: the first reply is fine and the repeated one reports maintenance,
// so the call must fail.
TEST_P(Redirect, TheRepeatedReplyIsTheOneReported) {
    server.QueueReply(Reply(R"({"code":0,"args":{"version":"2.0.0"}})"));
    review.QueueReply(Reply(R"({"code":0,"args":{"version":"2.0.0","mainteFlg":true}})"));
    EXPECT_EQ(FailureOf(GetParam().start(*this)), "メンテナンス中");
    EXPECT_TRUE(ReturnShown());
    EXPECT_EQ(ReturnText(), "メンテナンス中です");
    EXPECT_FALSE(Busy());
}

TEST_P(Redirect, ANetworkErrorOnTheRepeatShowsTheCommunicationErrorAndTheSwitchStays) {
    server.QueueReply(Reply(R"({"code":0,"args":{"version":"2.0.0"}})"));
    shrine::test::ScriptedReply dropped;
    dropped.drop = true;
    review.QueueReply(dropped);
    EXPECT_NE(FailureOf(GetParam().start(*this)), "(succeeded)");
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(ErrorText(), "通信エラー\n時間をあけて再度実行してください。");
    // A failed repeat does not undo the switch, so a later attempt goes to the review server
    // directly.
    EXPECT_TRUE(ApiUrlSingleton::Instance().SinsaFlg());
    EXPECT_FALSE(Busy());
}

// The lambdas use kForm only when a test starts its call. RegisterLoginToken passes no form, so
// its repeat is compared with the body the call built itself.
INSTANTIATE_TEST_SUITE_P(
    LoginPhaseCalls, Redirect,
    testing::Values(LoginCall{"RegisterLoginToken", "login/registerLoginToken",
                              [](Redirect& t) {
                                  return Redirect::Run<Commons::Api::RegisterLoginTokenApi>(t);
                              }},
                    LoginCall{"CreateUser", "login/createUser",
                              [](Redirect& t) {
                                  return Redirect::Run<Commons::Api::CreateUserApi>(t, kForm);
                              }},
                    LoginCall{"Authentication", "login/authentication",
                              [](Redirect& t) {
                                  return Redirect::Run<Commons::Api::AuthenticationApi>(t, kForm);
                              }}),
    [](const testing::TestParamInfo<LoginCall>& info) { return info.param.name; });

// The same version that moves the login calls is sent to NewsApi, which must leave the address
// alone.
TEST_F(ApiCallTest, OtherCallsIgnoreTheVersion) {
    server.QueueReply(Reply(R"({"code":0,"args":{"version":"2.0.0"}})"));
    Finish(Add<Commons::Api::NewsApi>().Execute());
    EXPECT_TRUE(review.Requests().empty());
    EXPECT_FALSE(ApiUrlSingleton::Instance().SinsaFlg());
}

}  // namespace
