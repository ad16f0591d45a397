// The second call hub (the draw and the requests no screen sends) and the access-token
// login call both hubs carry: they post and map, and leave every judgement to the caller.

#include <gtest/gtest.h>

#include "api/BaseApi.h"
#include "api/Commons/BaseApi.h"
#include "engine/store/Store.h"
#include "shell/store/PrefKeys.h"
#include "tests/api/ApiCallFixture.h"

namespace {

// The reply has a non-zero code and the mainteFlg set, so a hub that judged replies would fail or
// show something. Instead the task succeeds and the fields come back as sent.
TEST_F(ApiCallTest, TheDrawReplyComesBackAsItIsWhateverItSays) {
    StoreSession("u-2", "lt", "st");
    server.QueueReply(Reply(R"({"code":3,"args":{"id":12,"grade":"大吉","description":"良し",
        "point":30,"mainteFlg":true,"ticket":4}})"));
    // This is the global BaseApi, not Commons::BaseApi.
    auto& hub = Add<BaseApi>();
    auto draw = hub.ExecuteFortuneDrawAsync();
    // Looked at before Finish, while the draw is still under way, to show that this call raises no
    // indicator.
    EXPECT_FALSE(Busy());
    Finish(draw);
    ASSERT_FALSE(draw.IsFaulted()) << engine::ErrorMessage(draw.Error());
    EXPECT_EQ(draw.Result().code, 3);
    EXPECT_TRUE(draw.Result().args.mainteFlg);
    EXPECT_EQ(draw.Result().args.grade, "大吉");
    EXPECT_EQ(draw.Result().args.ticket, 4);
    EXPECT_EQ(server.LastRequest().path, "/api/fortune/draw/");
    // The draw makes its own key, which differs each time, so it is split off and checked for form
    // only.
    const auto [fields, key] = SplitKey(server.LastRequest().body);
    EXPECT_EQ(fields, "userId=u-2&loginToken=lt&sessionToken=st&version=1.0.0");
    EXPECT_TRUE(IsMadeKey(key)) << key;
    EXPECT_FALSE(ErrorShown());
    EXPECT_FALSE(ReturnShown());
}

TEST_F(ApiCallTest, TheDrawHubPassesFailuresOnAndShowsNothing) {
    // The body alone would read as a success, so the fault can come only from the status, whose
    // number must be in the message.
    server.QueueReply(Reply(R"({"code":0,"args":{}})", 500));
    auto draw = Add<BaseApi>().ExecuteFortuneDrawAsync();
    Finish(draw);
    ASSERT_TRUE(draw.IsFaulted());
    EXPECT_NE(engine::ErrorMessage(draw.Error()).find("500"), std::string::npos);
    EXPECT_FALSE(ErrorShown());
}

TEST_F(ApiCallTest, TheDrawHubsOtherRequests) {
    auto& hub = Add<BaseApi>();
    server.QueueReply(Reply(R"({"code":0,"args":{"isDraw":true,"remaining":2,"drawNum":1}})"));
    auto isDraw = hub.ExecuteOmikujiIsDrawAsync();
    Finish(isDraw);
    EXPECT_TRUE(isDraw.Result().args.isDraw);
    EXPECT_EQ(isDraw.Result().args.remaining, 2);
    EXPECT_EQ(server.LastRequest().path, "/api/fortune/isDraw/");
    // No key follows the session fields, and these are empty because this test stores no account.
    EXPECT_EQ(server.LastRequest().body, "userId=&loginToken=&sessionToken=&version=1.0.0");

    auto token = hub.RegisterLoginToken();
    Finish(token);
    EXPECT_FALSE(token.IsFaulted());
    EXPECT_EQ(server.LastRequest().path, "/api/login/registerLoginToken");
    // The hub posts an empty body here, while RegisterLoginTokenApi sends the version to the same
    // path.
    EXPECT_EQ(server.LastRequest().body, "");
}

// Both hubs carry the same access-token login call.
template <class Hub>
class AccessTokenLogin : public ApiCallTest {};
using Hubs = testing::Types<BaseApi, Commons::BaseApi>;
// The tests below run once for each hub type. Their base class depends on that type, so inherited
// members need "this->", and Add needs the "template" keyword too.
TYPED_TEST_SUITE(AccessTokenLogin, Hubs);

TYPED_TEST(AccessTokenLogin, StoresItsTwoKeysOnceAndThenSendsNothing) {
    // A marker value: the reply's user_id must go under the key "user_id" and leave the separate
    // "UserId" alone.
    PrefKeys::Write(PrefKeys::UserId, "kept");
    this->server.QueueReply(this->Reply(
        R"({"code":0,"args":{"user_id":31,"login_token":"acc-tok","session_token":"s"}})"));
    auto& hub = this->template Add<TypeParam>();
    this->Finish(hub.ExecuteLoginLogin());
    EXPECT_EQ(this->server.LastRequest().path, "/api/login/login");
    EXPECT_EQ(this->server.LastRequest().body, "");
    EXPECT_EQ(hub.LData.args.user_id, 31);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::user_id), 31);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::access_token), "acc-tok");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::UserId), "kept");
    // The write of "kept" above was not saved by the test, so a store without unsaved changes
    // shows that the login call saved.
    EXPECT_FALSE(engine::Store::Current().HasUnsavedChanges());

    // With both keys stored, LoginLogin completes without a request, and the count stays at the
    // one sent by ExecuteLoginLogin.
    this->Finish(hub.LoginLogin());
    EXPECT_EQ(this->server.Requests().size(), 1u);
}

// Starts with access_token set and user_id absent. LoginLogin still sends, and the unreadable
// reply faults the task before either key is changed: user_id reads as its default 0 and the old
// token stays.
TYPED_TEST(AccessTokenLogin, AFailureLeavesTheKeysAsTheyWere) {
    PrefKeys::Write(PrefKeys::access_token, "old");
    this->server.QueueReply(this->Reply("not json"));
    auto call = this->template Add<TypeParam>().LoginLogin();
    this->Finish(call);
    EXPECT_TRUE(call.IsFaulted());
    EXPECT_EQ(PrefKeys::Read(PrefKeys::user_id), 0);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::access_token), "old");
    EXPECT_FALSE(this->ErrorShown());
}

}  // namespace
