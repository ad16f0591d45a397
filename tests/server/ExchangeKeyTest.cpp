// An exchange sent with a key counts its coins once, however often the game repeats it.

#include <curl/curl.h>

#include "ServerSuite.h"

namespace shrine::test {
namespace {

class ExchangeKeyTest : public ServerSuite {
  protected:
    static Json Exchange(const Player& player, const std::string& coin, const std::string& key) {
        return Post("fortune/exchange", Session(player, {{"coin", coin}, {"idempotencyKey", key}}));
    }
};

TEST_F(ExchangeKeyTest, ARepeatIsAnsweredAsBeforeAndALargerTotalCountsTheNewCoins) {
    const Player player = NewPlayer(UniqueName("再送"));
    struct Step {
        const char* coin;
        const char* key;
        int coins, tickets;
    };
    const Step steps[] = {
        {"12", "run-a", 2, 1},  // counted
        {"12", "run-a", 2, 1},  // the same exchange again: nothing more
        {"15", "run-a", 5, 1},  // three coins of a later run added under the unanswered key
        {"9", "run-a", 5, 1},   // fewer than counted: already in, answered as last time
        {"4", "run-b", 9, 1},   // another key is another exchange
        {"1", "", 0, 2},        // no key: counted every time
        {"1", "", 1, 2},
    };
    for (const auto& step : steps) {
        const Json reply = *step.key
                               ? Exchange(player, step.coin, step.key)
                               : Post("fortune/exchange", Session(player, {{"coin", step.coin}}));
        ASSERT_EQ(reply["code"], 0) << step.coin << " " << step.key;
        EXPECT_EQ(reply["args"]["coin"], step.coins) << step.coin << " " << step.key;
        EXPECT_EQ(reply["args"]["ticket"], step.tickets) << step.coin << " " << step.key;
    }
    // Keys belong to their player.
    const Player other = NewPlayer(UniqueName("別人"));
    EXPECT_EQ(Exchange(other, "12", "run-a")["args"]["coin"], 2);
}

TEST_F(ExchangeKeyTest, RefusesMalformedKeysAndTooManyNewCoins) {
    const Player player = NewPlayer(UniqueName("不正"));
    const std::string keys[] = {"", "a b", "ключ", std::string(65, 'k'), "a;DROP"};
    for (const std::string& key : keys) {
        EXPECT_EQ(Exchange(player, "3", key)["code"], 1) << key;
    }
    EXPECT_EQ(Exchange(player, "1000", "big")["code"], 0);
    EXPECT_EQ(Exchange(player, "2000", "big")["code"], 0);  // 1000 new
    EXPECT_EQ(Exchange(player, "3001", "big")["code"], 1);  // 1001 new
    const Json after = Exchange(player, "2000", "big");
    EXPECT_EQ(after["args"]["ticket"], 200);
    EXPECT_EQ(after["args"]["coin"], 0);
}

TEST_F(ExchangeKeyTest, AKeyIsForgottenAfterADay) {
    const Player player = NewPlayer(UniqueName("翌日"));
    EXPECT_EQ(Exchange(player, "5", "day")["args"]["coin"], 5);
    Admin({"clock", "advance", "86399"});
    EXPECT_EQ(Exchange(player, "5", "day")["args"]["coin"], 5);
    Admin({"clock", "advance", "86401"});
    EXPECT_EQ(Exchange(player, "5", "day")["args"]["coin"], 0);  // counted anew: a ticket
}

TEST_F(ExchangeKeyTest, AnExchangeWhoseReplyWasDroppedCountsOnceWhenRetried) {
    const Player player = NewPlayer(UniqueName("切断"));
    // Not counted: libcurl itself sends the request again on a fresh connection when a
    // reused one dies before the reply, and that repeat must be lost too.
    Admin({"fault", "set", "fortune/exchange", "drop"});
    const HttpResult lost =
        Raw("POST", "fortune/exchange",
            HttpClient::Encode(Session(player, {{"coin", "12"}, {"idempotencyKey", "lost"}})));
    EXPECT_NE(lost.curlCode, CURLE_OK);
    Admin({"fault", "clear", "fortune/exchange"});
    const Json retried = Exchange(player, "12", "lost");
    EXPECT_EQ(retried["args"]["coin"], 2);
    EXPECT_EQ(retried["args"]["ticket"], 1);
}

}  // namespace
}  // namespace shrine::test
