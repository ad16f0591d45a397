// Keys on the value-moving calls: one key for every sending of one call, a new one for the
// next call, and the sign-up's key kept in the store until an answer comes.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "api/BaseApi.h"
#include "api/Commons/Api/AuthenticationApi.h"
#include "api/Commons/Api/CreateUserApi.h"
#include "api/Commons/Api/ExchangeVoucherApi.h"
#include "api/Commons/Api/NewsApi.h"
#include "api/Commons/Api/PrizeApplyApi.h"
#include "api/Commons/Api/PrizeListApi.h"
#include "api/Commons/Api/ReceiveEntryApi.h"
#include "api/Commons/Api/RecordApi.h"
#include "api/Commons/Api/RegisterLoginTokenApi.h"
#include "shell/DialogManager.h"
#include "shell/store/PrefKeys.h"
#include "tests/api/ApiCallFixture.h"

namespace {

using namespace Commons::Api;

constexpr const char* kAccepted = R"({"code":0,"args":{"userId":"9","error":0}})";

class LostReplies : public ApiCallTest {
  public:
    template <class T>
    void Await(const engine::Task<T>& task) {
        Finish(task);
        if (task.IsFaulted())
            ADD_FAILURE() << engine::ErrorMessage(task.Error());
    }
    std::vector<std::string> BodiesFor(const std::string& path, size_t from) const {
        std::vector<std::string> bodies;
        const auto seen = server.Requests();
        for (size_t i = from; i < seen.size(); ++i) {
            if (seen[i].path == "/api/" + path)
                bodies.push_back(seen[i].body);
        }
        return bodies;
    }
};

// The server acts on the request and closes the kept-alive connection without a byte of
// reply. curl then sends it again unasked; the server must see that repeat under the first
// sending's key, or no repeat at all.
TEST_F(LostReplies, ACutOnAReusedConnectionIsRepeatedOnlyUnderTheSameKey) {
    StoreSession("u-1", "tok", "sess");
    // What the server may see: the call once, or twice under one key; a read twice.
    enum Seen { Once, TwiceUnderOneKey, TwiceAsARead };
    struct Row {
        const char* path;
        Seen seen;
        std::function<void(LostReplies&)> call;
    };
    const Row rows[] = {
        {"login/createUser", TwiceUnderOneKey,
         [](LostReplies& t) {
             t.Await(t.Add<CreateUserApi>().Execute(
                 FormData{{"loginToken", "tok"}, {"version", "1.0.0"}, {"name", "巫女"}}));
         }},
        {"fortune/draw/", TwiceUnderOneKey,
         [](LostReplies& t) { t.Await(t.Add<BaseApi>().ExecuteFortuneDrawAsync()); }},
        {"fortune/exchange", TwiceUnderOneKey,
         [](LostReplies& t) { t.Await(t.Add<ExchangeVoucherApi>().Execute(12, "k-1")); }},
        {"game/record", TwiceUnderOneKey,
         [](LostReplies& t) { t.Await(t.Add<RecordApi>().Execute(40)); }},
        {"prize/apply", TwiceUnderOneKey,
         [](LostReplies& t) { t.Await(t.Add<PrizeApplyApi>().Execute(5, 2)); }},
        {"receive/entry", TwiceUnderOneKey,
         [](LostReplies& t) { t.Await(t.Add<ReceiveEntryApi>().Execute(4, "miko@example.jp")); }},
        {"prize/list", TwiceAsARead,
         [](LostReplies& t) { t.Await(t.Add<PrizeListApi>().Execute()); }},
        // Without a key: sent once, and the lost reply is the player's error dialog.
        {"login/registerLoginToken", Once,
         [](LostReplies& t) { t.Finish(t.Add<RegisterLoginTokenApi>().Execute()); }},
        {"login/authentication", Once,
         [](LostReplies& t) {
             t.Finish(t.Add<AuthenticationApi>().Execute(
                 FormData{{"loginToken", "tok"}, {"userId", "u-1"}, {"version", "1.0.0"}}));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // A read first, so the call finds a kept-alive connection to reuse.
        Finish(Add<NewsApi>().Execute());
        const size_t before = server.Requests().size();
        server.QueueReply({.cut = true});
        server.QueueReply(Reply(kAccepted));
        row.call(*this);

        const auto bodies = BodiesFor(row.path, before);
        ASSERT_EQ(bodies.size(), row.seen == Once ? 1u : 2u);
        if (row.seen == Once) {
            EXPECT_TRUE(SplitKey(bodies[0]).second.empty());
            EXPECT_TRUE(ErrorShown());
            // The reply nobody asked for goes to the next read.
            Finish(Add<NewsApi>().Execute());
            Manager::DialogManager::Instance()->CloseErrorDiaLog();
            Run(0.5f);
        } else {
            EXPECT_EQ(bodies[1], bodies[0]);
            EXPECT_EQ(SplitKey(bodies[0]).second.empty(), row.seen == TwiceAsARead) << bodies[0];
        }
    }
}

TEST_F(LostReplies, EveryTapIsANewKey) {
    const std::function<void(LostReplies&)> taps[] = {
        [](LostReplies& t) { t.Finish(t.Add<BaseApi>().ExecuteFortuneDrawAsync()); },
        [](LostReplies& t) { t.Finish(t.Add<RecordApi>().Execute(40)); },
        [](LostReplies& t) { t.Finish(t.Add<PrizeApplyApi>().Execute(5, 2)); },
        [](LostReplies& t) { t.Finish(t.Add<ReceiveEntryApi>().Execute(4, "miko@example.jp")); },
    };
    std::set<std::string> keys;
    for (const auto& tap : taps) {
        for (int twice = 0; twice < 2; ++twice) {
            tap(*this);
            const std::string key = SplitKey(server.LastRequest().body).second;
            EXPECT_TRUE(IsMadeKey(key)) << server.LastRequest().body;
            keys.insert(key);
        }
    }
    EXPECT_EQ(keys.size(), 8u);
}

// A sign-up whose answer was lost may have made the account: the same form goes again
// under the same key, after a restart too, until an answer comes. Another name is another
// sign-up.
TEST_F(LostReplies, ASignUpWithoutAnAnswerKeepsItsKeyUntilOneComes) {
    const FormData miko{{"loginToken", "tok"}, {"version", "1.0.0"}, {"name", "巫女"}};
    const FormData cat{{"loginToken", "tok"}, {"version", "1.0.0"}, {"name", "猫"}};
    auto signUp = [&](const FormData& form, shrine::test::ScriptedReply reply) {
        server.QueueReply(std::move(reply));
        Finish(Add<CreateUserApi>().Execute(form));
        Manager::DialogManager::Instance()->CloseErrorDiaLog();
        Run(0.5f);
        return SplitKey(server.LastRequest().body).second;
    };
    shrine::test::ScriptedReply lost;
    lost.drop = true;

    const std::string first = signUp(miko, lost);
    EXPECT_TRUE(IsMadeKey(first));
    EXPECT_EQ(signUp(miko, lost), first);
    ReopenStore();
    EXPECT_EQ(signUp(miko, lost), first) << "after a restart";

    const std::string renamed = signUp(cat, lost);
    EXPECT_NE(renamed, first);
    EXPECT_EQ(signUp(cat, Reply(kAccepted)), renamed);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingSignUpKey), "");
    EXPECT_NE(signUp(cat, Reply(kAccepted)), renamed) << "answered, so a new sign-up";
}

// A refusal is an answer too: the server changed nothing, and the next try is a new call
// whose answer must not be the stored refusal.
TEST_F(LostReplies, AnAnsweredSignUpLeavesNoKeyBehind) {
    const FormData form{{"loginToken", "tok"}, {"version", "1.0.0"}, {"name", "ｳﾝｺ"}};
    std::set<std::string> keys;
    for (const char* reply : {R"({"code":0,"args":{"error":3}})", R"({"code":1,"args":{}})",
                              R"({"code":0,"args":{"error":9}})"}) {
        SCOPED_TRACE(reply);
        server.QueueReply(Reply(reply));
        Finish(Add<CreateUserApi>().Execute(form));
        keys.insert(SplitKey(server.LastRequest().body).second);
        EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingSignUpKey), "");
        Manager::DialogManager::Instance()->CloseErrorDiaLog();
        Run(0.5f);
    }
    EXPECT_EQ(keys.size(), 3u);
}

}  // namespace
