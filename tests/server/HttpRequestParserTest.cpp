// The request reader: what it accepts, what it refuses with which status, and where one
// request ends and the next begins.

#include <gtest/gtest.h>

#include <string>

#include "server/HttpRequestParser.h"

namespace shrine_test {
namespace {

using shrine_server::HttpRequestParser;
using State = HttpRequestParser::State;

constexpr size_t kMaxBody = 16;

TEST(HttpRequestParserTest, RefusesWhatItCannotRead) {
    struct Case {
        const char* what;
        std::string input;
        int status;
    };
    const Case cases[] = {
        {"no target", "POST\r\n\r\n", 400},
        {"relative target", "POST api/x HTTP/1.1\r\n\r\n", 400},
        {"line break in the target", "POST /api/x\nforged HTTP/1.1\r\n\r\n", 400},
        {"control character in the target", "POST /api/\x1b[2J HTTP/1.1\r\n\r\n", 400},
        {"unknown version", "POST /api/x HTTP/2.0\r\n\r\n", 505},
        {"not HTTP", "POST /api/x FTP\r\n\r\n", 400},
        {"header without colon", "POST /a HTTP/1.1\r\nHost\r\n\r\n", 400},
        {"space in a header name", "POST /a HTTP/1.1\r\nHo st: x\r\n\r\n", 400},
        {"length not a number", "POST /a HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
        {"negative length", "POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"two lengths", "POST /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"body over the limit", "POST /a HTTP/1.1\r\ncontent-length: 17\r\n\r\n", 413},
        {"chunked", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
        {"head over the limit",
         "POST /a HTTP/1.1\r\nX: " + std::string(HttpRequestParser::kMaxHead, 'x'), 431},
    };
    for (const auto& c : cases) {
        const auto result = HttpRequestParser::Parse(c.input, kMaxBody);
        EXPECT_EQ(result.state, State::Invalid) << c.what;
        EXPECT_EQ(result.status, c.status) << c.what;
    }
}

TEST(HttpRequestParserTest, WaitsForTheWholeRequestAndEndsItExactly) {
    const std::string first =
        "POST /api/game/ranking?x=1 HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\nab=cd";
    const std::string input = first + "GET /api/next HTTP/1.1\r\n\r\n";
    for (size_t cut = 0; cut < first.size(); ++cut) {
        EXPECT_EQ(HttpRequestParser::Parse(input.substr(0, cut), kMaxBody).state, State::Incomplete)
            << cut;
    }
    const auto result = HttpRequestParser::Parse(input, kMaxBody);
    ASSERT_EQ(result.state, State::Complete);
    EXPECT_EQ(result.length, first.size());
    EXPECT_EQ(result.request.method, "POST");
    EXPECT_EQ(result.request.path, "/api/game/ranking");
    EXPECT_EQ(result.request.body, "ab=cd");
    EXPECT_TRUE(result.request.keepAlive);

    const auto next =
        HttpRequestParser::Parse(std::string_view(input).substr(result.length), kMaxBody);
    ASSERT_EQ(next.state, State::Complete);
    EXPECT_EQ(next.request.method, "GET");
    EXPECT_EQ(next.request.body, "");
}

TEST(HttpRequestParserTest, KeepAliveAndContinue) {
    struct Case {
        const char* what;
        std::string head;
        bool keepAlive;
    };
    const Case cases[] = {
        {"1.1 default", "POST /a HTTP/1.1\r\n", true},
        {"1.1 close", "POST /a HTTP/1.1\r\nConnection: Keep-Alive, close\r\n", false},
        {"1.0 default", "POST /a HTTP/1.0\r\n", false},
        {"1.0 keep-alive", "POST /a HTTP/1.0\r\nconnection: keep-alive\r\n", true},
    };
    for (const auto& c : cases) {
        const auto result = HttpRequestParser::Parse(c.head + "\r\n", kMaxBody);
        ASSERT_EQ(result.state, State::Complete) << c.what;
        EXPECT_EQ(result.request.keepAlive, c.keepAlive) << c.what;
    }
    const std::string waiting =
        "POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n";
    EXPECT_TRUE(HttpRequestParser::Parse(waiting, kMaxBody).expectsContinue);
    EXPECT_FALSE(HttpRequestParser::Parse(waiting.substr(0, 20), kMaxBody).expectsContinue);
    EXPECT_EQ(HttpRequestParser::Parse(waiting + "abc", kMaxBody).state, State::Complete);
}

}  // namespace
}  // namespace shrine_test
