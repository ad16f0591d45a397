#pragma once
// Reads one HTTP/1.1 request from the front of a connection's input. Stateless: it is
// asked again with the grown input until the request is complete, which costs little
// for requests as small as the game's.

#include <cstddef>
#include <string_view>

namespace shrine_server {

struct HttpRequest {
    // Views into the input the request was parsed from.
    std::string_view method;
    std::string_view path;  // without the query
    std::string_view body;
    bool keepAlive = true;
};

class HttpRequestParser {
  public:
    static constexpr size_t kMaxHead = 8 * 1024;

    enum class State { Incomplete, Complete, Invalid };

    struct Result {
        State state = State::Incomplete;
        // Complete: bytes the request took, to drop from the input.
        size_t length = 0;
        // Invalid: the HTTP status to answer before closing.
        int status = 0;
        // Incomplete with the head read: the client waits for "100 Continue".
        bool expectsContinue = false;
        HttpRequest request;
    };

    static Result Parse(std::string_view input, size_t maxBody);
};

}  // namespace shrine_server
