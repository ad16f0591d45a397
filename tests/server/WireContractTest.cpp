// The wire contract, as the game reads it: every reply the reference server sends, mapped
// strictly onto the game's own reply record. The game's mapping keeps defaults for missing
// members, so a renamed key would otherwise pass every other test while players saw zeros.

#include <string>

#include "ServerSuite.h"
#include "api/Contract/Authentication.h"
#include "api/Contract/CreateUser.h"
#include "api/Contract/ExchangeVoucherData.h"
#include "api/Contract/Home.h"
#include "api/Contract/LoginData.h"
#include "api/Contract/LotteryResultListData.h"
#include "api/Contract/NewsData.h"
#include "api/Contract/OmikujiData.h"
#include "api/Contract/OmikujiIsDrawData.h"
#include "api/Contract/PrizeApplyData.h"
#include "api/Contract/PrizeListData.h"
#include "api/Contract/RankingData.h"
#include "api/Contract/ReceiveEntryData.h"
#include "api/Contract/RecordData.h"
#include "api/Contract/RegisterLoginToken.h"
#include "engine/json/JsonMapper.h"

namespace shrine::test {
namespace {

using engine::json::FromJson;
using engine::json::Mapping;

// Both tests feed values from one reply into the next request, so the order of calls matters: a
// step left out or moved takes away what a later reply needs.
class WireContractTest : public ServerSuite {
  protected:
    // The body of a successful reply, mapped strictly onto R; the failure names the member.
    template <class R>
    static R Strict(const std::string& endpoint, const Fields& fields) {
        // Raw hands back the status and the body as sent, so the strict mapping below works on the
        // server's own text.
        const HttpResult result = Raw("POST", endpoint, HttpClient::Encode(fields));
        EXPECT_EQ(result.status, 200) << endpoint;
        // A mapping that throws is recorded as a failure without ending the test; the caller then
        // gets this default record and carries on with its default values.
        R reply{};
        try {
            reply = FromJson<R>(result.body, Mapping::Strict);
        } catch (const std::exception& e) {
            ADD_FAILURE() << endpoint << ": " << e.what();
        }
        // Status 200 is not enough: the code inside the body must be 0 too.
        EXPECT_EQ(reply.code, 0) << endpoint;
        return reply;
    }
};

TEST_F(WireContractTest, EveryLoginPhaseReplyMapsStrictlyOntoItsRecord) {
    // The token from this reply goes into both following requests, and the user id from createUser
    // into authentication.
    const auto token =
        Strict<Contract::RegisterLoginToken>("login/registerLoginToken", {{"version", "1.0.0"}});
    const auto user =
        Strict<Contract::CreateUser>("login/createUser", {{"loginToken", token.args.loginToken},
                                                          {"version", "1.0.0"},
                                                          {"name", UniqueName("契約")}});
    const auto session = Strict<Contract::Authentication>("login/authentication",
                                                          {{"loginToken", token.args.loginToken},
                                                           {"userId", user.args.userId},
                                                           {"version", "1.0.0"}});
    EXPECT_FALSE(session.args.sessionToken.empty());
    // These two are sent without any fields, not even the session just opened.
    Strict<Contract::Home>("login/home", {});
    Strict<Contract::LoginData>("login/login", {});
}

TEST_F(WireContractTest, EveryGameReplyMapsStrictlyOntoItsRecord) {
    // The clock stands 3600 into the week the prize is filed under, so the application below falls
    // in that week.
    const int64_t week = FutureWeek(9);
    SetClock(week + 3600);
    const Player player = NewPlayer(UniqueName("契約"));
    Grant(player, 100, 2);
    // Fills the list for all users that the last request checks.
    Admin({"news", "add", "お知らせ", "全員へ"});
    // The command prints the new prize's id, which the application and the claim both send back.
    const int64_t prize =
        std::stoll(Admin({"prize", "add", "契約の景品", "10", "--week", std::to_string(week)}));

    Strict<Contract::ExchangeVoucherData>("fortune/exchange", Session(player, {{"coin", "10"}}));
    Strict<Contract::OmikujiIsDrawData>("fortune/isDraw/", Session(player));
    Strict<Contract::OmikujiData>("fortune/draw/", Session(player));
    // The record goes in before the ranking is read, because an empty array would map strictly
    // without a single element being checked.
    Strict<Contract::RecordData>("game/record", Session(player, {{"record", "42"}}));
    const auto ranking = Strict<Contract::RankingData>("game/ranking", Session(player));
    EXPECT_FALSE(ranking.args.topRanking.empty()) << "the elements were checked too";
    const auto prizes = Strict<Contract::PrizeListData>("prize/list", Session(player));
    EXPECT_FALSE(prizes.args.prizeList.empty()) << "the elements were checked too";
    Strict<Contract::PrizeApplyData>(
        "prize/apply", Session(player, {{"prizeId", std::to_string(prize)}, {"unit", "1"}}));

    // Moves 60 past the end of the prize's week, so that the check finds the draw due.
    SetClock(week + kWeek + 60);
    const auto results = Strict<Contract::LotteryResultListData>("lottery/check", Session(player));
    // Stops the test here on a mismatch, since the claim below needs the win.
    ASSERT_EQ(results.args.lotteryResultList.size(), 1u) << "the one entry won its prize";
    Strict<Contract::ReceiveEntryData>(
        "receive/entry", Session(player, {{"prizeId", std::to_string(prize)}, {"mail", "a@b.jp"}}));
    // Read last, because the player's own news comes from the win.
    const auto news = Strict<Contract::NewsData>("news/list", Session(player));
    EXPECT_FALSE(news.args.allUserNewsList.empty()) << "the elements were checked too";
    EXPECT_FALSE(news.args.userNewsList.empty()) << "the winner's own news was checked too";
}

}  // namespace
}  // namespace shrine::test
