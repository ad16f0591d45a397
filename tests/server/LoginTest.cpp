// Login tokens, account creation with its name checks, sessions, versions, maintenance.

#include "ServerSuite.h"
#include "server/NameKeys.h"
#include "server/Secrets.h"

namespace shrine::test {
namespace {

// The tests walk the login path over the server's API: a login token is registered, a name turns
// it into an account, and authentication with both yields the session that later requests carry.
// Replies report on two levels: "code" tells whether the request itself was accepted, while a name
// that fails its checks still gets code 0 and a reason in args.error. Where a reply cannot show
// the effect, the tests read or change the accounts table directly, and admin commands set faults,
// version limits and maintenance.
class LoginTest : public ServerSuite {};

// Each step feeds the next: the token from the first reply makes the account, and token and userId
// together open the session.
TEST_F(LoginTest, FirstStartIssuesTokenAccountAndSession) {
    const Json token = Post("login/registerLoginToken", {{"version", "1.0.0"}});
    EXPECT_EQ(token["code"], 0);
    const std::string loginToken = token["args"]["loginToken"];
    EXPECT_EQ(loginToken.size(), 64u);  // 256 bits
    // "0.0.0" is what replies carry while no review version is set.
    EXPECT_EQ(token["args"]["version"], "0.0.0");
    EXPECT_EQ(token["args"]["mainteFlg"], false);

    const Json created = CreateUser(loginToken, "ミコ_1");
    EXPECT_EQ(created["code"], 0);
    EXPECT_EQ(created["args"]["error"], 0);
    const std::string userId = created["args"]["userId"];
    EXPECT_FALSE(userId.empty());

    const Json auth = Post("login/authentication",
                           {{"loginToken", loginToken}, {"userId", userId}, {"version", "1.0.0"}});
    EXPECT_EQ(auth["code"], 0);
    EXPECT_EQ(std::string(auth["args"]["sessionToken"]).size(), 64u);
    EXPECT_EQ(auth["args"]["ticket"], 0);
    EXPECT_EQ(auth["args"]["dailyFortuneRemaining"], 0);
    EXPECT_GT(auth["args"]["currentUt"].get<int64_t>(), 1500000000);

    // Tokens are stored hashed only.
    auto connection = database_->Acquire();
    // The hash columns are searched for the tokens as the client holds them; a match would mean
    // one was stored unhashed.
    auto clear = connection->Query(
        "SELECT COUNT(*) FROM accounts WHERE login_hash = ? OR "
        "session_hash = ?",
        loginToken, std::string(auth["args"]["sessionToken"]));
    clear.Step();
    EXPECT_EQ(clear.Int(0), 0);
}

TEST_F(LoginTest, ReplyRecordsKeepTheGamesFieldOrder) {
    const Player player = NewPlayer(UniqueName("順番"));
    // The raw body is parsed with ordered_json because it keeps members in the order they were
    // sent, whereas the default nlohmann::json sorts them by key and would hide a change of order.
    const auto auth =
        nlohmann::ordered_json::parse(Raw("POST", "login/authentication",
                                          HttpClient::Encode({{"loginToken", player.loginToken},
                                                              {"userId", player.userId},
                                                              {"version", "1.0.0"}}))
                                          .body);
    std::string order;
    for (const auto& [key, value] : auth["args"].items()) {
        order += key + ",";
    }
    EXPECT_EQ(order, "sessionToken,dailyFortuneRemaining,currentUt,version,mainteFlg,ticket,");
}

// A name can break several rules but gets one error, so the order matters: 4 for nothing visible,
// 1 for too long, 2 for a bad character, 3 for a forbidden word, 5 for taken. Two fillers, for
// example, give 4 and not 2.
TEST_F(LoginTest, NameChecksInOrder) {
    const std::string taken = UniqueName("取った");
    NewPlayer(taken);
    const std::string latin = UniqueName("miko");
    NewPlayer(latin);
    // Cuts off the four ASCII bytes of "miko" and keeps the unique rest, so the look-alike cases
    // below differ from the taken name in those letters only.
    const std::string digits = latin.substr(4);
    struct Case {
        std::string name;
        int error;
    };
    // Length counts characters, not bytes: ten kana are 30 bytes in UTF-8 and still pass. The
    // accepted names here are fixed, so they must be free when the test runs.
    const Case cases[] = {
        {"", 4},
        {"   ", 4},
        {"\u3000\u3000", 4},            // ideographic spaces only
        {"あいうえおかきくけこさ", 1},  // 11 characters
        {"あいうえおかきくけこ", 0},    // exactly 10
        {"<script>!!!!!!!!!!!!", 1},    // too long wins over bad characters
        {"ab cd", 2},
        {"名前!", 2},
        {"x';DROP--", 2},
        {"😀", 2},
        {"ー・_Ωж漢字カナ9", 0},  // letters of any script, digits, ー ・ _
        {"ADMIN", 3},             // NG list, any case
        {"myAdmin", 3},
        {"運営さん", 3},
        // Full-width, half-width kana and look-alike letters are the words they look like.
        {"ａｄｍｉｎ", 3},
        {"ＲＯＯＴ", 3},
        {"\u0430dmin", 3},  // Cyrillic а
        {"ｳﾝｺ", 3},
        {"ﾊﾞｶ", 3},
        {"ウンコ", 3},
        // Caseless look-alikes of capitals and of small letters: Lisu "ADMIN", Cherokee
        // "SHiT" in its capitals and in its small letters.
        {"ꓮꓓꓟꓲꓠ", 3},
        {"ᏚᎻᎥᎢ", 3},
        {"\uabaa\uab8b\uab75\uab72", 3},
        // Nothing to see: fillers, joiners, direction marks.
        {"\u3164\u3164", 4},
        {"\u115f\u200b", 4},
        {"ab\u200bcd", 2},
        {"ab\u2066cd", 2},
        {"mi\ufe0fko", 2},
        {taken, 5},
        // A name that looks like a taken one is taken: Cyrillic letters, Lisu capitals.
        {"\u043c\u0456\u043a\u043e" + digits, 5},
        {"ꓟꓲꓗꓳ" + digits, 5},
        {"MIKO" + digits, 5},
    };
    for (const auto& c : cases) {
        // A token of its own for each case, because an accepted name ties its token to an account
        // and would change the outcome of the next case.
        const std::string token = NewLoginToken();
        const Json reply = CreateUser(token, c.name);
        EXPECT_EQ(reply["code"], 0) << c.name;
        EXPECT_EQ(reply["args"]["error"], c.error) << c.name;
        // Both sides are booleans: the userId must be empty exactly when an error is expected.
        EXPECT_EQ(reply["args"]["userId"] == "", c.error != 0) << c.name;
    }
}

TEST_F(LoginTest, NamesFromBeforeTheLookAlikeCheckGetTheirKeysAtStart) {
    const std::string old = UniqueName("kami");
    NewPlayer(old);
    database_->Write([&](shrine_server::Connection& db) {
        // Clearing both keys puts the row in the state of an account stored before keys existed.
        db.Query("UPDATE accounts SET name_key = NULL, name_capitals_key = NULL WHERE name = ?",
                 old)
            .Run();
    });
    // Without keys the old name is not recognised, so its capital spelling is still accepted.
    EXPECT_EQ(CreateUser(NewLoginToken(), "KAMI" + old.substr(4))["args"]["error"], 0);
    // The count is 1 because only the cleared row lacks keys; the account just made in capitals
    // got its own at creation.
    EXPECT_EQ(shrine_server::NameKeys::FillMissing(*database_), 1);
    // The same name with its first four letters in Cyrillic now clashes.
    EXPECT_EQ(
        CreateUser(NewLoginToken(), "\u043a\u0430\u043c\u0456" + old.substr(4))["args"]["error"],
        5);
}

TEST_F(LoginTest, RejectedNameKeepsTheTokenForTheNextTry) {
    const std::string token = NewLoginToken();
    EXPECT_EQ(CreateUser(token, "bad name")["args"]["error"], 2);
    const Json retry = CreateUser(token, UniqueName("直した"));
    EXPECT_EQ(retry["args"]["error"], 0);
    // This token has the right length but was never issued, so the request fails with code 2
    // before any name error is reported.
    EXPECT_EQ(CreateUser(std::string(64, 'a'), UniqueName("偽物"))["code"], 2);
}

// The account is created although the client never learns its userId. Trying again with the same
// token must lead to that account instead of a second one, and this stays possible only until the
// account is first logged in to.
TEST_F(LoginTest, ASignUpWhoseReplyWasLostIsFinishedByTheNextTryUntilItsFirstLogin) {
    const std::string taken = UniqueName("先客");
    NewPlayer(taken);
    Player player;
    player.loginToken = NewLoginToken();
    Admin({"fault", "set", "login/createUser", "drop"});
    // A non-zero curl code means the transfer itself failed, so the client has no reply to read.
    EXPECT_NE(Raw("POST", "login/createUser",
                  HttpClient::Encode({{"loginToken", player.loginToken},
                                      {"version", "1.0.0"},
                                      {"name", UniqueName("迷子")}}))
                  .curlCode,
              0);
    Admin({"fault", "clear", "login/createUser"});
    // The next try's name is checked like any other and becomes the account's.
    EXPECT_EQ(CreateUser(player.loginToken, "bad name")["args"]["error"], 2);
    EXPECT_EQ(CreateUser(player.loginToken, taken)["args"]["error"], 5);
    player.name = UniqueName("見つけた");
    const Json finished = CreateUser(player.loginToken, player.name);
    ASSERT_EQ(finished["code"], 0);
    ASSERT_EQ(finished["args"]["error"], 0);
    player.userId = finished["args"]["userId"];
    {
        auto connection = database_->Acquire();
        // The token is looked up by its hash, the form in which the table holds it. With a count
        // of 1, MAX(name) and MAX(id) are simply that one row's values.
        auto accounts = connection->Query(
            "SELECT COUNT(*), MAX(name), MAX(id) FROM accounts WHERE login_hash = ?",
            shrine_server::Secrets::Hash(player.loginToken));
        ASSERT_TRUE(accounts.Step());
        EXPECT_EQ(accounts.Int(0), 1);
        EXPECT_EQ(accounts.Text(1), player.name);
        EXPECT_EQ(accounts.Text(2), player.userId);
    }
    // Its own name again is no clash; once the account has logged in, a token makes no more.
    EXPECT_EQ(CreateUser(player.loginToken, player.name)["args"]["userId"], player.userId);
    ASSERT_EQ(Authenticate(player)["code"], 0);
    // After the login even a free, valid name is refused with code 1.
    EXPECT_EQ(CreateUser(player.loginToken, UniqueName("二つ目"))["code"], 1);
}

TEST_F(LoginTest, SessionsAreCheckedAndReplacedAtEachLogin) {
    Player player = NewPlayer(UniqueName("セッション"));
    // The untouched session must work first, or the failures below would prove nothing.
    EXPECT_EQ(Post("news/list", Session(player))["code"], 0);

    struct Case {
        const char* what;
        void (*spoil)(Player&);
    };
    // Each entry spoils a copy of the working player. The first swaps one character for a
    // different one whatever it was, so the token keeps its length but cannot match by chance.
    const Case cases[] = {
        {"wrong session",
         [](Player& p) { p.sessionToken[0] = p.sessionToken[0] == 'a' ? 'b' : 'a'; }},
        {"wrong login token", [](Player& p) { p.loginToken = std::string(64, '0'); }},
        {"unknown account", [](Player& p) { p.userId = "nobody"; }},
        {"empty fields", [](Player& p) { p = Player{}; }},
    };
    for (const auto& c : cases) {
        Player spoiled = player;
        c.spoil(spoiled);
        EXPECT_EQ(Post("news/list", Session(spoiled))["code"], 2) << c.what;
    }

    Player other = NewPlayer(UniqueName("他人"));
    // Token and userId are both genuine but belong to different accounts, so checking each by
    // itself would let this through.
    Player mixed = player;
    mixed.loginToken = other.loginToken;
    EXPECT_EQ(Post("login/authentication", {{"loginToken", mixed.loginToken},
                                            {"userId", mixed.userId},
                                            {"version", "1.0.0"}})["code"],
              2);

    const std::string oldSession = player.sessionToken;
    // A new login replaces the session: the new token works at once and the old one gets code 2,
    // so an account has one valid session at a time.
    player.sessionToken = Authenticate(player)["args"]["sessionToken"];
    EXPECT_NE(player.sessionToken, oldSession);
    EXPECT_EQ(Post("news/list", Session(player))["code"], 0);
    Player stale = player;
    stale.sessionToken = oldSession;
    EXPECT_EQ(Post("news/list", Session(stale))["code"], 2);
}

TEST_F(LoginTest, OldClientVersionsGetCodeThree) {
    const Player player = NewPlayer(UniqueName("版"));
    Admin({"min-version", "1.2.0"});
    Fields old = Session(player);
    EXPECT_EQ(Post("game/ranking", old)["code"], 3);
    EXPECT_EQ(Post("login/registerLoginToken", {{"version", "1.0.0"}})["code"], 3);
    // Versions compare part by part as numbers: "1.10" passes because 10 is more than 2, though as
    // text it would sort before "1.2.0". It also shows that two parts are enough.
    for (const char* version : {"1.2.0", "1.10", "2.0.0"}) {
        Fields fields = Session(player);
        // Relies on Session placing the version fourth; a change of its field order would
        // overwrite another field here.
        fields[3].second = version;
        EXPECT_EQ(Post("game/ranking", fields)["code"], 0) << version;
    }
    Fields garbage = Session(player);
    garbage[3].second = "one";
    // A version that cannot be parsed is a bad request, code 1, not an old client, code 3.
    EXPECT_EQ(Post("game/ranking", garbage)["code"], 1);
    EXPECT_EQ(AdminStatus({"min-version", "latest"}), 2);
}

TEST_F(LoginTest, ReviewVersionTravelsInReplies) {
    Admin({"review-version", "1.0.1"});
    EXPECT_EQ(Post("login/registerLoginToken", {{"version", "1.0.0"}})["args"]["version"], "1.0.1");
    Admin({"review-version", "off"});
    // Switching it off brings back the "0.0.0" default.
    EXPECT_EQ(Post("login/registerLoginToken", {{"version", "1.0.0"}})["args"]["version"], "0.0.0");
}

TEST_F(LoginTest, MaintenanceFlagsEveryReplyAndChangesNothing) {
    const Player player = NewPlayer(UniqueName("整備"));
    // A single ticket makes a draw wrongly carried out during maintenance visible: none would be
    // left for the draw afterwards.
    Grant(player, 0, 1);
    Admin({"maintenance", "on"});
    for (const char* endpoint : {"login/registerLoginToken", "login/authentication",
                                 "fortune/draw/", "news/list", "prize/list"}) {
        // The same session fields go to each endpoint, so the login calls are shown to be refused
        // as well as those that need a session.
        const Json reply = Post(endpoint, Session(player));
        EXPECT_EQ(reply["args"]["mainteFlg"], true) << endpoint;
        EXPECT_NE(reply["code"], 0) << endpoint;
    }
    Admin({"maintenance", "off"});
    const Json draw = Post("fortune/draw/", Session(player));
    EXPECT_EQ(draw["args"]["mainteFlg"], false);
    EXPECT_EQ(draw["args"]["ticket"], 0);  // the draw during maintenance spent nothing
}

TEST_F(LoginTest, UnusedLoginBuildersAnswer) {
    const Json home = Post("login/home", {});
    EXPECT_EQ(home["code"], 0);
    EXPECT_TRUE(home["args"].contains("currentUt"));
    // This reply carries the time but not the version that other replies include.
    EXPECT_FALSE(home["args"].contains("version"));
    const Json login = Post("login/login", {});
    EXPECT_EQ(login["code"], 0);
    // The field is spelled login_token here, unlike the loginToken of registerLoginToken, but the
    // token has the same length.
    EXPECT_EQ(std::string(login["args"]["login_token"]).size(), 64u);
}

}  // namespace
}  // namespace shrine::test
