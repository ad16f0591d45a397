/*
 * Builds one text line per request and writes it to the stream given at construction. Served and
 * Refused return at once when there is no stream. Otherwise they join a UTC time stamp, the
 * escaped request text and the result, and hand the line to Write.
 */
#include "server/RequestLog.h"

#include <ctime>

namespace shrine_server {

namespace {

// Both limits count bytes before escaping: 200 control bytes become 800 characters, plus the dots.
constexpr size_t kMaxPath = 200;
constexpr size_t kMaxNote = 120;

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return stamp;
}

}  // namespace

std::string RequestLog::Escape(std::string_view text, size_t max) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    for (const char c : text.substr(0, max)) {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and index
        // kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        // Escaping the backslash keeps the output unambiguous: a real newline becomes \x0a, a
        // typed \x0a becomes \x5cx0a.
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        } else {
            escaped += c;
        }
    }
    if (text.size() > max) {
        escaped += "...";
    }
    return escaped;
}

void RequestLog::Served(std::string_view path, int status, std::string_view id, int code,
                        double milliseconds, std::string_view note) const {
    if (!to_) {
        return;
    }
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " code=%d %.3fms", code, milliseconds);
    std::string line = Stamp() + " " + Escape(path, kMaxPath) + " " + std::to_string(status) +
                       " id=" + std::string(id) + numbers;
    if (!note.empty()) {
        line += " " + Escape(note, kMaxNote);
    }
    Write(line);
}

void RequestLog::Refused(std::string_view target, int status, std::string_view id,
                         std::string_view why) const {
    if (!to_) {
        return;
    }
    // A dash holds the place of an empty target, so the fields keep their order.
    std::string line = Stamp() + " " + (target.empty() ? "-" : Escape(target, kMaxPath)) + " " +
                       std::to_string(status) + " id=" + std::string(id) +
                       " refused: " + Escape(why, kMaxNote);
    Write(line);
}

void RequestLog::Write(const std::string& line) const {
    // One write per line, so lines from several threads do not interleave.
    const std::string out = line + "\n";
    std::fwrite(out.data(), 1, out.size(), to_);
}

}  // namespace shrine_server
