// Value-moving requests sent with an idempotency key: a repeat hears the first reply and
// moves nothing, the key with other content is refused, and the keys kept stay bounded.

#include <curl/curl.h>

#include "ServerSuite.h"
#include "server/IdempotencyStore.h"

namespace shrine::test {
namespace {

// Posts keyed requests and judges them by two things: the JSON reply, and a text snapshot of the
// player taken before the repeat and again after it. The helpers append the key to a request's
// fields, build the snapshot, read the stored keys straight from the database and set up a won
// prize. The tests share the suite's server, database and clock, so each makes its own players,
// and those that depend on time move the clock to a future week first. Limits that a test lowers
// are raised again once its requests are done.
class IdempotencyTest : public ServerSuite {
  protected:
    // Takes the fields by value, so a case table stays unkeyed and its entries can be sent again.
    static Fields Keyed(Fields fields, const std::string& key) {
        fields.emplace_back("idempotencyKey", key);
        return fields;
    }
    // Everything a request could have moved for the player.
    static std::string State(const Player& player) {
        auto connection = database_->Acquire();
        // An aggregate without GROUP BY gives one row even for a player with no entries; MAX(mail)
        // is then NULL, which the return below turns into empty text.
        auto mail = connection->Query(
            "SELECT COUNT(*), MAX(mail) FROM entries WHERE account_id = ? AND mail IS NOT NULL",
            player.userId);
        mail.Step();
        return Admin({"player", "show", player.userId}) + "claims " + std::to_string(mail.Int(0)) +
               " " + (mail.IsNull(1) ? "" : mail.Text(1));
    }
    static std::vector<std::string> KeysOf(const Player& player) {
        auto connection = database_->Acquire();
        // The scope carries the account, so equal key names of two players stay apart. Ordering by
        // id gives the order of insertion that the limit test compares with.
        auto rows =
            connection->Query("SELECT key FROM idempotency_keys WHERE scope = ? ORDER BY id",
                              "account:" + player.userId);
        std::vector<std::string> keys;
        while (rows.Step()) {
            keys.push_back(rows.Text(0));
        }
        return keys;
    }
    // A prize of this week the player has won, not claimed yet.
    static int64_t WonPrize(const Player& player) {
        // stoll reads the leading digits of the command's output and ignores what follows them.
        const int64_t prize = std::stoll(Admin({"prize", "add", UniqueName("当たり"), "1"}));
        Grant(player, 1);
        EXPECT_EQ(Post("prize/apply", Session(player, {{"prizeId", std::to_string(prize)},
                                                       {"unit", "1"}}))["code"],
                  0);
        // The player is the only one to have applied for this new prize, so the draw has nobody
        // else to pick.
        Admin({"lottery", "run", "--week", "now"});
        return prize;
    }
};

TEST_F(IdempotencyTest, ARepeatHearsTheFirstReplyAndTheKeyWithOtherContentIsRefused) {
    SetClock(FutureWeek(1) + 3600);
    const Player player = NewPlayer(UniqueName("繰返"));
    const std::string won = std::to_string(WonPrize(player));
    // Added after WonPrize has run its draw, so this prize is still undrawn and takes
    // applications.
    const std::string open = Admin({"prize", "add", UniqueName("受付中"), "5"});
    Grant(player, 100, 3);
    struct Case {
        const char* endpoint;
        Fields fields;
        Fields other;  // empty when the endpoint has no content of its own
    };
    // The cases run in order on one player, so each starts from what the one before left. The
    // substr calls cut the last character of the command's output, leaving the bare id.
    const Case cases[] = {
        {"prize/apply",
         {{"prizeId", open.substr(0, open.size() - 1)}, {"unit", "2"}},
         {{"prizeId", open.substr(0, open.size() - 1)}, {"unit", "3"}}},
        {"fortune/draw/", {}, {}},
        {"game/record", {{"record", "40"}}, {{"record", "41"}}},
        {"receive/entry",
         {{"prizeId", won}, {"mail", "miko@example.jp"}},
         {{"prizeId", won}, {"mail", "other@example.jp"}}},
    };
    // One key for every endpoint: keys are kept per endpoint.
    for (const Case& c : cases) {
        const Json first = Post(c.endpoint, Session(player, Keyed(c.fields, "same-key")));
        ASSERT_EQ(first["code"], 0) << c.endpoint;
        // Taken after the first request, which is meant to change something; the repeat and the
        // refusal below must both leave this text as it is.
        const std::string after = State(player);
        // The whole reply is compared. With 3 tickets the first draw answers 2 left; a draw
        // carried out again would answer 1 and differ.
        EXPECT_EQ(Post(c.endpoint, Session(player, Keyed(c.fields, "same-key"))), first)
            << c.endpoint;
        if (!c.other.empty()) {
            EXPECT_EQ(Post(c.endpoint, Session(player, Keyed(c.other, "same-key")))["code"], 1)
                << c.endpoint;
        }
        EXPECT_EQ(State(player), after) << c.endpoint;
    }
    // Another player's key of the same name is another key.
    const Player other = NewPlayer(UniqueName("別人"));
    Grant(other, 0, 1);
    // One ticket granted and one drawn leaves 0. The first player's stored reply would have said
    // 2.
    EXPECT_EQ(Post("fortune/draw/", Session(other, Keyed({}, "same-key")))["args"]["ticket"], 0);
}

TEST_F(IdempotencyTest, AReplyLostAfterTheChangeIsHeardOnTheRetry) {
    const int64_t week = FutureWeek(2);
    SetClock(week + 3600);
    const std::string prize = std::to_string(std::stoll(
        Admin({"prize", "add", UniqueName("切断"), "7", "--week", std::to_string(week)})));
    struct Case {
        const char* endpoint;
        Fields fields;
        const char* spent;  // what the one change leaves
    };
    const Case cases[] = {
        {"prize/apply", {{"prizeId", prize}, {"unit", "2"}}, "\npoints 0\n"},
        {"fortune/draw/", {}, "\ntickets 0\n"},
    };
    for (const Case& c : cases) {
        const Player player = NewPlayer(UniqueName("再送"));
        // Exactly enough for one run of either case: 2 units at 7 points are 14, and one draw
        // takes one ticket.
        Grant(player, 14, 1);
        // Built once, so the retry carries the same key and the same content as the request whose
        // reply was lost.
        const Fields fields = Session(player, Keyed(c.fields, "lost-reply"));
        // libcurl sends it again by itself when the reused connection dies; that repeat
        // is handled (and dropped) too.
        Admin({"fault", "set", c.endpoint, "drop"});
        EXPECT_NE(Raw("POST", c.endpoint, HttpClient::Encode(fields)).curlCode, CURLE_OK);
        Admin({"fault", "clear", c.endpoint});
        // Read before the retry, so it shows what the unanswered request did by itself.
        const std::string after = State(player);
        const Json retried = Post(c.endpoint, fields);
        // The balance is already used up here, so a success has to come from the kept reply and
        // not from a second spend.
        ASSERT_EQ(retried["code"], 0) << c.endpoint;
        EXPECT_EQ(State(player), after) << c.endpoint;
        // The line breaks in the expected text pin a whole line, so a longer line that merely
        // contains it does not match.
        EXPECT_NE(after.find(c.spent), std::string::npos) << c.endpoint << after;
        EXPECT_TRUE(LedgerMatches(player)) << c.endpoint;
    }
}

TEST_F(IdempotencyTest, ASignUpRepeatHearsItsAccountAndANewNameUnderItsKeyIsRefused) {
    const std::string token = NewLoginToken();
    const std::string name = UniqueName("登録");
    // Token and key are the same in each call; only the name varies.
    auto create = [&](const std::string& asked) {
        return Post("login/createUser", {{"loginToken", token},
                                         {"version", "1.0.0"},
                                         {"name", asked},
                                         {"idempotencyKey", "signup-1"}});
    };
    EXPECT_EQ(create("bad name")["args"]["error"], 2);  // refused: the key stays free
    const Json first = create(name);
    ASSERT_EQ(first["args"]["error"], 0);
    // The name is taken by now, so without the kept reply this would answer error 5, as the last
    // request does.
    EXPECT_EQ(create(name), first);
    EXPECT_EQ(create(UniqueName("改名"))["code"], 1);
    EXPECT_EQ(Post("login/createUser", {{"loginToken", NewLoginToken()},
                                        {"version", "1.0.0"},
                                        {"name", name},
                                        {"idempotencyKey", "signup-1"}})["args"]["error"],
              5);  // another token's key: the name is simply taken
}

TEST_F(IdempotencyTest, MalformedKeysAreRefusedAndMoveNothing) {
    const Player player = NewPlayer(UniqueName("不正"));
    Grant(player, 0, 1);
    // Empty, with a space, with letters outside ASCII, one character too long, and with a
    // semicolon.
    for (const std::string& key : {std::string(), std::string("a b"), std::string("ключ"),
                                   std::string(65, 'k'), std::string("a;DROP")}) {
        EXPECT_EQ(Post("fortune/draw/", Session(player, Keyed({}, key)))["code"], 1) << key;
    }
    // 64 characters is the longest key accepted. The draw uses the single ticket granted, which
    // the five refusals must have left alone.
    EXPECT_EQ(Post("fortune/draw/", Session(player, Keyed({}, std::string(64, 'k'))))["code"], 0);
}

TEST_F(IdempotencyTest, AnAccountKeepsOnlyItsNewestKeys) {
    const Player player = NewPlayer(UniqueName("上限"));
    Admin({"limit", "set", "idempotency-keys-per-account", "3"});
    // Exchanges of no coins count nothing and cost nothing to send.
    for (const char* key : {"k1", "k2", "k3", "k4", "k5"}) {
        ASSERT_EQ(Post("fortune/exchange",
                       Session(player, {{"coin", "0"}, {"idempotencyKey", key}}))["code"],
                  0);
    }
    Grant(player, 0, 1);
    ASSERT_EQ(Post("fortune/draw/", Session(player, Keyed({}, "k6")))["code"], 0);
    // Raising the limit brings no deleted key back, so the rows read next are those that survived
    // a limit of 3.
    Admin({"limit", "set", "idempotency-keys-per-account", "1000"});
    // Six keys were sent and three remain: k1 to k3 gave way to newer ones. k6 came through
    // another endpoint, so the limit counts the account's keys across endpoints.
    EXPECT_EQ(KeysOf(player), (std::vector<std::string>{"k4", "k5", "k6"}));
}

TEST_F(IdempotencyTest, ExpiredKeysArePurgedAndTheirRequestsCountAgain) {
    const int64_t start = FutureWeek(3) + 3600;
    SetClock(start);
    const Player player = NewPlayer(UniqueName("期限"));
    const Player other = NewPlayer(UniqueName("通行人"));
    Grant(player, 0, 2);
    Admin({"limit", "set", "idempotency-key-seconds", "60"});
    const Fields draw = Session(player, Keyed({}, "old"));
    ASSERT_EQ(Post("fortune/draw/", draw)["args"]["ticket"], 1);
    // One second short of the 60 that a key lives.
    SetClock(start + 59);
    EXPECT_EQ(Post("fortune/draw/", draw)["args"]["ticket"], 1);  // still a repeat
    SetClock(start + 61);
    // The second of the two tickets goes now, and the key is recorded afresh at start + 61.
    EXPECT_EQ(Post("fortune/draw/", draw)["args"]["ticket"], 0);  // expired: counted anew
    // A keyed request of anyone deletes every expired key, at most once a minute.
    SetClock(start + 61 + 60 + shrine_server::IdempotencyStore::kPurgeSeconds);
    ASSERT_EQ(
        Post("fortune/exchange", Session(other, {{"coin", "0"}, {"idempotencyKey", "x"}}))["code"],
        0);
    // The other player's request did the deleting; this player has sent nothing since the key
    // expired.
    EXPECT_TRUE(KeysOf(player).empty());
    Admin({"limit", "set", "idempotency-key-seconds", "86400"});
    EXPECT_TRUE(LedgerMatches(player));
}

}  // namespace
}  // namespace shrine::test
