// Outside input that is wrong in form: refused with a clear code, nothing stored.

#include <curl/curl.h>

#include "ServerSuite.h"

namespace shrine::test {
namespace {

// Sends requests that are broken in form, hostile in content or wrong at the HTTP level, and
// checks both the answer and that the player's data is as before. Malformed forms still get status
// 200, with code 1 in the reply, while a wrong method, path or body size gets an HTTP error
// status. State is read back through the admin's player listing or a further request, so a refusal
// that still wrote something would show.
class MalformedInputTest : public ServerSuite {};

// Distinct short field names, so only a cap on their number refuses them quickly.
std::string ManyFields(int count) {
    const std::string digits = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string fields;
    for (int i = 0; i < count; ++i) {
        fields += '&';
        // Writes the index in base 36 with the lowest digit first: 37 becomes "bba". Three digits
        // stay distinct up to 46656 fields.
        fields += digits[static_cast<size_t>(i) % 36];
        fields += digits[static_cast<size_t>(i / 36) % 36];
        fields += digits[static_cast<size_t>(i / 1296) % 36];
    }
    return fields;
}

TEST_F(MalformedInputTest, BadFormsGetCodeOneAndChangeNothing) {
    const Player player = NewPlayer(UniqueName("不正"));
    Grant(player, 0, 5);
    // A valid session, so that in the cases built on it the refusal comes from what is appended.
    const std::string session = HttpClient::Encode(Session(player));
    struct Case {
        const char* what;
        std::string endpoint;
        std::string body;
    };
    const Case cases[] = {
        {"missing field", "fortune/exchange", session},
        {"repeated field", "fortune/exchange", session + "&coin=10&coin=10"},
        {"repeated session field", "fortune/exchange",
         session + "&coin=10&userId=" + player.userId},
        {"not a number", "fortune/exchange", session + "&coin=ten"},
        {"number with spaces", "fortune/exchange", session + "&coin=%2010"},
        {"overflowing number", "fortune/exchange", session + "&coin=99999999999999999999999"},
        {"hex number", "fortune/exchange", session + "&coin=0x10"},
        {"invalid UTF-8", "fortune/exchange", session + "&coin=10&note=%FF%FE"},
        {"NUL byte", "fortune/exchange", session + "&coin=10%00"},
        {"broken percent-encoding", "fortune/exchange", session + "&coin=1%2"},
        {"SQL in a number", "fortune/exchange",
         session + "&coin=" + std::string("1%3BDROP%20TABLE%20accounts")},
        {"no version", "login/registerLoginToken", ""},
        {"thousands of fields", "fortune/exchange", session + "&coin=10" + ManyFields(4000)},
        {"invalid UTF-8 name", "login/createUser",
         "loginToken=" + player.loginToken + "&version=1.0.0&name=%C3%28"},
    };
    for (const auto& c : cases) {
        const HttpResult result = Raw("POST", c.endpoint, c.body);
        // Stops here on another status, because the body is parsed as JSON next.
        ASSERT_EQ(result.status, 200) << c.what;
        const Json reply = Json::parse(result.body);
        EXPECT_EQ(reply["code"], 1) << c.what;
        EXPECT_TRUE(reply["args"].contains("mainteFlg")) << c.what;
    }
    const std::string shown = Admin({"player", "show", player.userId});
    // The line breaks on both sides make whole lines match, so "tickets 50" could not pass for
    // "tickets 5".
    EXPECT_NE(shown.find("\ncoins 0\ntickets 5\n"), std::string::npos) << shown;
}

TEST_F(MalformedInputTest, SqlMetacharactersAreOnlyData) {
    const Player player = NewPlayer(UniqueName("安全"));
    // In a token they just fail to match; in news they are stored as written.
    Player evil = player;
    // The login token stays genuine; only the user id and session carry SQL, and the answer is the
    // ordinary code 2 for a mismatch.
    evil.userId = "' OR '1'='1";
    evil.sessionToken = "' OR 1=1 --";
    EXPECT_EQ(Post("news/list", Session(evil))["code"], 2);
    const std::string text = "Robert'); DROP TABLE accounts;-- \"%_";
    Admin({"news", "add", "お知らせ", text, "--player", player.userId});
    const Json news = Post("news/list", Session(player))["args"]["userNewsList"];
    ASSERT_EQ(news.size(), 1u);
    // An exact comparison, so a quote, percent sign or underscore that was escaped or dropped on
    // the way would fail.
    EXPECT_EQ(news[0]["text"], text);
    // The session check still finds the account, which it could not do if the DROP TABLE in the
    // text had run.
    EXPECT_EQ(Post("news/list", Session(player))["code"], 0);
}

TEST_F(MalformedInputTest, HttpLevelRefusals) {
    const Player player = NewPlayer(UniqueName("大きい"));
    // The padding alone is 17408 bytes. The record beside it is what the last check looks for, to
    // show that nothing of the form was used.
    const std::string oversize = HttpClient::Encode(
        Session(player, {{"record", "10"}, {"pad", std::string(17 * 1024, 'x')}}));
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        long status;
    };
    const Case cases[] = {
        {"GET", "/api/news/list", "", 405},          {"PUT", "/api/news/list", "", 405},
        {"POST", "/api/no/such", "", 404},           {"POST", "/other/news/list", "", 404},
        {"POST", "/api/game/record", oversize, 413},
    };
    for (const auto& c : cases) {
        const HttpResult result = client_->Send(c.method, c.path, c.body);
        // The client must get a proper answer even to the oversize body, not a broken connection.
        EXPECT_EQ(result.curlCode, CURLE_OK) << c.path;
        EXPECT_EQ(result.status, c.status) << c.method << " " << c.path;
    }
    EXPECT_NE(Admin({"player", "show", player.userId}).find("\nrecord none\n"), std::string::npos);
}

}  // namespace
}  // namespace shrine::test
