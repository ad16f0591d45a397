/*
 * Checks FromJson, which fills records from JSON text using the fields each record lists in
 * ENGINE_JSON_FIELDS. The default mapping is lenient: missing and null members keep the record's
 * defaults and unknown ones are skipped, while Mapping::Strict refuses all three. Malformed text
 * and wrong types raise JsonError in either case. Reply holds Payload, which holds a list of Item,
 * so errors can be checked for full paths such as args.items[0].name. Messages name the place but
 * must not repeat the value found there.
 */
#include "engine/json/JsonMapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::json::FromJson;
using engine::json::JsonError;
using engine::json::Mapping;

struct Item {
    int32_t rank = 0;
    std::string name;
    ENGINE_JSON_FIELDS(rank, name)
};

// The level starts at 5 so that a default that was kept can be told from a field that was merely
// zeroed.
struct Payload {
    std::string version;
    bool mainteFlg = false;
    int32_t ticket = 0;
    int32_t level = 5;
    std::vector<Item> items;
    ENGINE_JSON_FIELDS(version, mainteFlg, ticket, level, items)
};

// Starts with two items, so a test can tell whether an incoming array replaces, extends or
// overwrites the old one.
struct Holder {
    std::vector<Item> items = {Item{9, "old"}, Item{8, "old"}};
    ENGINE_JSON_FIELDS(items)
};

struct Reply {
    // Starts at -1, which sets an untouched field apart from the code 0 that the test bodies send.
    int32_t code = -1;
    Payload args;
    ENGINE_JSON_FIELDS(code, args)
};

// Returns the message so that tests can search it, or a fixed text when the mapping succeeds,
// which then fails the search. Only JsonError is caught: any other exception escapes and fails the
// test.
std::string MapError(const std::string& body) {
    try {
        FromJson<Reply>(body);
    } catch (const JsonError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(JsonMapper, MapsScalarsNestedRecordsAndArraysByExactName) {
    // "Code" and "TICKET" come after the correctly spelled members, so a mapping that ignored case
    // would end up with 9 and 8 instead of 0 and -3.
    Reply reply = FromJson<Reply>(R"({
        "code": 0, "Code": 9, "extra": {"deep": [1, 2]},
        "args": {"version": "0.0.0", "mainteFlg": true, "ticket": -3, "TICKET": 8,
                 "items": [{"rank": 1, "name": "大吉", "unknown": true}, {"rank": 2}]}})");
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.args.version, "0.0.0");
    EXPECT_TRUE(reply.args.mainteFlg);
    EXPECT_EQ(reply.args.ticket, -3);
    EXPECT_EQ(reply.args.level, 5) << "missing member keeps the record's default";
    ASSERT_EQ(reply.args.items.size(), 2u);
    EXPECT_EQ(reply.args.items[0].rank, 1);
    EXPECT_EQ(reply.args.items[0].name, "大吉");
    EXPECT_EQ(reply.args.items[1].rank, 2);
    EXPECT_EQ(reply.args.items[1].name, "");
}

TEST(JsonMapper, MissingAndNullMembersKeepDefaults) {
    // The bodies leave values out at three depths: the whole reply, the members of Reply and the
    // members of Payload. The same defaults must come out each time.
    for (const char* body : {R"({})", R"({"code":null,"args":null})",
                             R"({"args":{"version":null,"ticket":null,"items":null}})"}) {
        Reply reply = FromJson<Reply>(body);
        EXPECT_EQ(reply.code, -1) << body;
        EXPECT_EQ(reply.args.version, "") << body;
        EXPECT_EQ(reply.args.ticket, 0) << body;
        EXPECT_EQ(reply.args.level, 5) << body;
        EXPECT_TRUE(reply.args.items.empty()) << body;
    }
}

// The strict mapping of the wire-contract tests: every field has its member and every
// member its field, nested records and array elements included.
TEST(JsonMapper, TheStrictMappingNamesTheFirstMissingOrUnknownMember) {
    // The members are kept without their braces, so a case below can add one more, such as
    // "units", before closing the object.
    const std::string full =
        R"("version":"0.0.0","mainteFlg":false,"ticket":1,"level":2,"items":[{"rank":1,"name":"a"}])";
    EXPECT_EQ(FromJson<Reply>(R"({"code":0,"args":{)" + full + "}}", Mapping::Strict).args.level,
              2);
    // With several members missing, the first in the order of the record's field list is named: a
    // body holding only "version" reports mainteFlg, not ticket, level or items. A null counts as
    // missing here, unlike in the lenient mapping.
    const struct {
        std::string body;
        std::string error;
    } cases[] = {
        {R"({"code":0})", "JSON member 'args' is missing"},
        {R"({"code":0,"args":{"version":"0.0.0"}})", "JSON member 'args.mainteFlg' is missing"},
        {R"({"code":0,"args":{)" + full + R"(,"units":3}})",
         "JSON member 'args.units' matches no field"},
        {R"({"code":0,"args":{"version":"0.0.0","mainteFlg":false,"ticket":1,"level":2,"items":[{"rank":1}]}})",
         "JSON member 'args.items[0].name' is missing"},
        {R"({"code":0,"args":{"version":"0.0.0","mainteFlg":false,"ticket":null,"level":2,"items":[]}})",
         "JSON member 'args.ticket' is missing"},
        {R"({"code":0,"extra":1,"args":{)" + full + "}}", "JSON member 'extra' matches no field"},
    };
    for (const auto& c : cases) {
        std::string error = "(no error)";
        try {
            FromJson<Reply>(c.body, Mapping::Strict);
        } catch (const JsonError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.body;
        EXPECT_NO_THROW(FromJson<Reply>(c.body)) << "the game's own mapping stays lenient";
    }
}

TEST(JsonMapper, BodyThatIsNotAnObjectFails) {
    // Two kinds of failure are told apart: text that does not parse, such as the object cut off
    // before its brace, and valid JSON whose top level is something other than an object.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<html>busy</html>", "not valid JSON"},
        {"", "not valid JSON"},
        {R"({"code":0)", "not valid JSON"},
        {"[1,2]", "not a JSON object but array"},
        {R"("text")", "not a JSON object but string"},
        {"42", "not a JSON object but number"},
        {"null", "not a JSON object but null"},
    };
    for (const auto& [body, expected] : cases) {
        EXPECT_NE(MapError(body).find(expected), std::string::npos)
            << "body '" << body << "' gave: " << MapError(body);
    }
}

TEST(JsonMapper, WrongTypeFailsNamingThePathButNotTheValue) {
    // The marker "secret-token" is planted as the wrong value, so the loop can check that no
    // message repeats it. A 1 is not accepted for a bool, and array positions count from 0, so the
    // second item is items[1].
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"code":"secret-token"})", "'code' should be a number but is string"},
        {R"({"args":{"mainteFlg":"secret-token"}})", "'args.mainteFlg' should be true or false"},
        {R"({"args":{"mainteFlg":1}})", "'args.mainteFlg' should be true or false"},
        {R"({"args":{"version":7}})", "'args.version' should be a string but is number"},
        {R"({"args":"secret-token"})", "'args' should be an object but is string"},
        {R"({"args":{"items":{"rank":1}}})", "'args.items' should be an array but is object"},
        {R"({"args":{"items":[{"rank":1},"secret-token"]}})",
         "'args.items[1]' should be an object"},
        {R"({"args":{"items":[{"name":["secret-token"]}]}})",
         "'args.items[0].name' should be a string"},
    };
    for (const auto& [body, expected] : cases) {
        std::string error = MapError(body);
        EXPECT_NE(error.find(expected), std::string::npos) << body << " gave: " << error;
        EXPECT_EQ(error.find("secret-token"), std::string::npos) << error;
    }
}

TEST(JsonMapper, SyntaxErrorDoesNotQuoteTheBody) {
    // The trailing comma makes the text invalid right after the token, where quoting the text
    // around the error would reveal it. The message gives a byte position instead.
    std::string error = MapError(R"({"sessionToken":"secret-token",})");
    EXPECT_NE(error.find("byte"), std::string::npos) << error;
    EXPECT_EQ(error.find("secret-token"), std::string::npos) << error;
}

// Found by fuzzing: a number beyond a double threw the JSON library's own exception,
// which the callers of the mapper do not expect.
TEST(JsonMapper, ANumberBeyondADoubleIsAMappingError) {
    // A double ends near 1.8e308, so 1e400 cannot be held. The whole message is compared, to show
    // that it is the mapper's own wording.
    EXPECT_EQ(MapError(R"({"code":0,"args":{"ticket":1e400}})"),
              "reply is not valid JSON (a number out of range)");
}

TEST(JsonMapper, IntegersMustFitInt32) {
    struct Case {
        const char* number;
        bool fits;
        int32_t value;
    };
    // What counts is the value, not the spelling: 3.0 is whole and fits, 2.5 is not. 2147483648 is
    // one past the largest int32_t, and 18446744073709551615 would turn into -1 if it were simply
    // cut to 32 bits. The value column is not read for rows that must fail.
    const Case cases[] = {
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"3.0", true, 3},
        {"-0", true, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"18446744073709551615", false, 0},
        {"2.5", false, 0},
        {"1e20", false, 0},
    };
    for (const Case& c : cases) {
        std::string body = std::string(R"({"code":)") + c.number + "}";
        if (c.fits) {
            EXPECT_EQ(FromJson<Reply>(body).code, c.value) << c.number;
        } else {
            EXPECT_THROW(FromJson<Reply>(body), JsonError) << c.number;
        }
    }
}

TEST(JsonMapper, ArrayReplacesWhatTheRecordHeld) {
    EXPECT_TRUE(FromJson<Holder>(R"({"items":[]})").items.empty());
    auto one = FromJson<Holder>(R"({"items":[{"rank":1}]})").items;
    ASSERT_EQ(one.size(), 1u);
    // The name is empty rather than "old", so the element was built afresh and not written over
    // the item that stood there.
    EXPECT_EQ(one[0].name, "");
    // Only a member that is present replaces the list; without one, both default items remain.
    EXPECT_EQ(FromJson<Holder>(R"({})").items.size(), 2u);
}

}  // namespace
