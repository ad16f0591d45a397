#pragma once
// One HTTP request as the game builds it; the transport owns whatever its library needs.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "POST";
    std::string url;
    // Extra header lines; the transport adds Content-Type from `contentType` itself.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType;
    std::string body;
    // Zero means no limit.
    std::chrono::milliseconds timeout{0};
};

}  // namespace engine
