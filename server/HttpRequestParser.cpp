/*
 * Parses one HTTP/1.x request from the front of a byte buffer. It keeps no state: on incomplete
 * input the caller appends what arrives and calls again with the whole buffer. Checks run from the
 * head size through the request line and header fields to the body length, and the first failure
 * ends the parse with the status to answer. A complete request refers to the input by views, so it
 * must not outlive those bytes.
 */
#include "server/HttpRequestParser.h"

#include <charconv>
#include <optional>

namespace shrine_server {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool IsToken(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        // Bytes from 128 up are refused whether char is signed (negative, so below ' ') or
        // unsigned. Refusing the space also rejects a header name with a space before its colon.
        if (c <= ' ' || c >= 127 || c == ':') {
            return false;
        }
    }
    return true;
}

// No spaces or control characters: the target travels on into the request log.
bool IsPrintable(std::string_view text) {
    for (const char c : text) {
        // Compared as unsigned so that bytes from 128 up pass, unlike in IsToken.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 127) {
            return false;
        }
    }
    return true;
}

// A Connection header lists options separated by commas.
bool HasOption(std::string_view list, std::string_view option) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        // For the list "keep-alive, Close" and the option "close", the first piece fails and the
        // second matches once trimmed.
        if (EqualsIgnoreCase(Trim(list.substr(0, comma)), option)) {
            return true;
        }
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

HttpRequestParser::Result Refuse(int status) {
    HttpRequestParser::Result result;
    result.state = HttpRequestParser::State::Invalid;
    result.status = status;
    return result;
}

}  // namespace

HttpRequestParser::Result HttpRequestParser::Parse(std::string_view input, size_t maxBody) {
    // The blank line must end within the first kMaxHead bytes. Shorter input without it is
    // incomplete; once that many bytes are there, more cannot help and the answer is 431.
    const size_t headEnd = input.substr(0, kMaxHead).find("\r\n\r\n");
    if (headEnd == std::string_view::npos) {
        return input.size() >= kMaxHead ? Refuse(431) : Result{};
    }
    // Keeps the "\r\n" of the last line, so the searches below find an end for each line. For "GET
    // / HTTP/1.1\r\n\r\n" headEnd is 14 and head is 16 long; removing the request line leaves it
    // empty, so there are no fields.
    std::string_view head = input.substr(0, headEnd + 2);

    const size_t lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    head.remove_prefix(lineEnd + 2);
    const size_t space1 = line.find(' ');
    // Without a first space, npos + 1 wraps to 0 and this search finds nothing either, so both can
    // be tested together afterwards.
    const size_t space2 = line.find(' ', space1 + 1);
    if (space1 == std::string_view::npos || space2 == std::string_view::npos) {
        return Refuse(400);
    }
    Result result;
    HttpRequest& request = result.request;
    request.method = line.substr(0, space1);
    const std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
    const std::string_view version = line.substr(space2 + 1);
    if (!IsToken(request.method) || target.empty() || target.front() != '/' ||
        !IsPrintable(target)) {
        return Refuse(400);
    }
    if (version == "HTTP/1.0") {
        // An HTTP/1.0 connection closes after the reply unless a Connection header below asks for
        // keep-alive.
        request.keepAlive = false;
    } else if (version != "HTTP/1.1") {
        return Refuse(version.starts_with("HTTP/") ? 505 : 400);
    }
    request.path = target.substr(0, target.find('?'));

    std::optional<size_t> contentLength;
    bool expectsContinue = false;
    while (!head.empty()) {
        const size_t end = head.find("\r\n");
        const std::string_view field = head.substr(0, end);
        head.remove_prefix(end + 2);
        const size_t colon = field.find(':');
        if (colon == std::string_view::npos || !IsToken(field.substr(0, colon))) {
            return Refuse(400);
        }
        const std::string_view name = field.substr(0, colon);
        const std::string_view value = Trim(field.substr(colon + 1));
        if (EqualsIgnoreCase(name, "content-length")) {
            size_t length = 0;
            const auto [next, error] =
                std::from_chars(value.data(), value.data() + value.size(), length);
            // A repeated length passes when it is the same number, while 5 and then 6 is refused:
            // with the end of the body in doubt, its bytes could be read as the next request.
            if (error != std::errc() || next != value.data() + value.size() || value.empty() ||
                (contentLength && *contentLength != length)) {
                return Refuse(400);
            }
            contentLength = length;
        } else if (EqualsIgnoreCase(name, "transfer-encoding")) {
            // The game always sends a length; chunked bodies are not worth their parser.
            return Refuse(501);
        } else if (EqualsIgnoreCase(name, "connection")) {
            if (HasOption(value, "close")) {
                request.keepAlive = false;
            } else if (HasOption(value, "keep-alive")) {
                request.keepAlive = true;
            }
        } else if (EqualsIgnoreCase(name, "expect")) {
            expectsContinue = EqualsIgnoreCase(value, "100-continue");
        }
    }

    const size_t bodyLength = contentLength.value_or(0);
    // Judged by the declared length, so an oversized body is refused before it is collected.
    if (bodyLength > maxBody) {
        return Refuse(413);
    }
    const size_t bodyStart = headEnd + 4;
    // The subtraction cannot wrap, because the blank line that ends at bodyStart was found in the
    // input.
    if (input.size() - bodyStart < bodyLength) {
        result.expectsContinue = expectsContinue;
        return result;
    }
    request.body = input.substr(bodyStart, bodyLength);
    result.state = State::Complete;
    // With headEnd 50 and a body of 20 bytes, bodyStart is 54 and length 74; in a buffer of 80 the
    // last 6 bytes belong to the next request.
    result.length = bodyStart + bodyLength;
    return result;
}

}  // namespace shrine_server
