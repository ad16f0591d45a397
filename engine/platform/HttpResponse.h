#pragma once
// What a finished request reports: the status and body, or why there was none.

#include <string>

namespace engine {

struct HttpResponse {
    // 0 when no reply arrived.
    long status = 0;
    std::string body;
    // No usable reply: refused connection, name or TLS failure, timeout, cut-off transfer.
    bool networkError = false;
    // The HTTP client's description of a network error, or the status line of an error status.
    std::string error;

    bool HttpError() const { return status >= 400; }
    bool Failed() const { return networkError || HttpError(); }
};

}  // namespace engine
