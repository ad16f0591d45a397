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
    // curl sends a request again by itself when a kept-alive connection it reused dies
    // before a byte of the reply, even after the server acted on it. Only a request whose
    // repeat changes nothing (a read, or a write under an idempotency key) may take that
    // chance; any other goes over a new connection, which curl never resends on. The
    // desktop transport also sends a resendable request once more when a new connection
    // closes without a byte of reply, so a lost reply is retried whatever the timing.
    bool resendable = false;
};

}  // namespace engine
