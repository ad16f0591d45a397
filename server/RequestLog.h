#pragma once
// One line per request: time, path, HTTP status, request id, result code, duration and,
// for a refusal, why. Never a body, a token or a mail address: those only travel in bodies. What
// comes from the client is escaped, so a path cannot forge a line or drive a terminal.

#include <cstdio>
#include <string>
#include <string_view>

namespace shrine_server {

class RequestLog {
  public:
    // Null: nothing is logged.
    explicit RequestLog(std::FILE* to) : to_(to) {}

    bool Enabled() const { return to_ != nullptr; }
    // A request the API answered, with its result code (-1: none) and why it was refused.
    void Served(std::string_view path, int status, std::string_view id, int code,
                double milliseconds, std::string_view note) const;
    // A request the HTTP layer refused before the API saw it.
    void Refused(std::string_view target, int status, std::string_view id,
                 std::string_view why) const;

    // Bytes outside printable ASCII, and the backslash, as \xNN; at most max bytes of text.
    static std::string Escape(std::string_view text, size_t max);

  private:
    void Write(const std::string& line) const;

    std::FILE* to_;
};

}  // namespace shrine_server
