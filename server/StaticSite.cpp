/*
 * Answers a GET by turning its URL path into a file under one folder and that file into an HTTP
 * answer. Serve asks Resolve for the file, looks for a compressed copy beside it, builds an ETag
 * from size and time, and reads the body last, once a 304 is ruled out. Resolve checks the text of
 * the path segment by segment and then the real location on disk, since a symbolic link shows up
 * only there. The shared state is root_, fixed by the constructor.
 */
#include "server/StaticSite.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace shrine_server {

namespace fs = std::filesystem;

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes once, left to right, so "%252e" becomes the text "%2e" and goes no further. A broken
// escape rejects the whole text.
std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow: "%4" has i = 0 and size 2, so 2 >= 2 rejects it; "%41" has size
        // 3 and passes.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Compares whole path components, not characters: with root /srv/site, /srv/site2/a is outside
// although its text starts the same. Both paths must be canonical, or a ".." left in would count
// as inside.
bool IsInside(const fs::path& file, const fs::path& root) {
    return std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end();
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Whether an Accept-Encoding header takes `coding` ("br", "gzip"): named, or by "*", with a
// weight above 0.
bool Accepts(std::string_view header, std::string_view coding) {
    bool byWildcard = false;
    while (!header.empty()) {
        const size_t comma = header.find(',');
        const std::string_view item = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        const size_t semicolon = item.find(';');
        const std::string_view name = Trimmed(item.substr(0, semicolon));
        double weight = 1;
        if (semicolon != std::string_view::npos) {
            const std::string_view param = Trimmed(item.substr(semicolon + 1));
            if (param.starts_with("q=")) {
                // A weight that does not parse leaves the 1 set above. "q=0.5" gives 0.5; "q=0"
                // refuses the coding.
                std::from_chars(param.data() + 2, param.data() + param.size(), weight);
            }
        }
        // The coding's own entry decides at once, wherever "*" stands: for "br", the header "*,
        // br;q=0" gives false.
        if (name == coding)
            return weight > 0;
        if (name == "*")
            byWildcard = weight > 0;
    }
    return byWildcard;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HttpAnswer Plain(int status, std::string text) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(text);
    answer.contentType = "text/plain; charset=utf-8";
    return answer;
}

}  // namespace

StaticSite::StaticSite(const fs::path& root) {
    std::error_code error;
    // The canonical form is absolute and free of links, which IsInside needs: a root reached
    // through a link would otherwise not match its files' real paths.
    root_ = fs::canonical(root, error);
    if (error || !fs::is_directory(root_)) {
        throw std::runtime_error("site folder " + root.string() + " is not a folder");
    }
}

std::optional<fs::path> StaticSite::Resolve(std::string_view path) const {
    if (path.empty() || path.front() != '/')
        return std::nullopt;
    // Decoding comes before splitting, so an encoded slash separates segments and an encoded dot
    // meets the same checks as a plain one.
    const auto decoded = PercentDecoded(path);
    if (!decoded)
        return std::nullopt;
    fs::path file = root_;
    std::string_view rest = *decoded;
    while (!rest.empty()) {
        rest.remove_prefix(1);  // the '/'
        const size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (segment.empty()) {
            // For "/a/" the last round has an empty segment and nothing after it. For "/a//b" the
            // slash before b is still left, so the path is refused.
            if (rest.empty())
                break;  // a trailing slash
            return std::nullopt;
        }
        // Dots lead out of the folder or into hidden files; the others are no file names.
        if (segment.front() == '.' ||
            segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
            return std::nullopt;
        }
        file /= fs::path(std::string(segment));
    }
    std::error_code error;
    if (fs::is_directory(file, error))
        file /= "index.html";
    // Follows links and fails when nothing is there, so a missing file and one outside the folder
    // end alike. It also overwrites what is_directory left in error.
    fs::path real = fs::canonical(file, error);
    if (error || !IsInside(real, root_) || !fs::is_regular_file(real, error))
        return std::nullopt;
    return real;
}

std::string_view StaticSite::ContentType(const fs::path& file) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ogg", "audio/ogg"},
        {".otf", "font/otf"},
        {".ttf", "font/ttf"},
        {".yaml", "text/yaml; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    const std::string extension = file.extension().string();
    for (const auto& [ending, type] : kTypes) {
        if (extension == ending)
            return type;
    }
    return "application/octet-stream";
}

HttpAnswer StaticSite::Serve(const HttpRequest& request) const {
    if (request.method != "GET") {
        HttpAnswer answer = Plain(405, "GET only\n");
        answer.headers.emplace_back("Allow", "GET");
        return answer;
    }
    const auto file = Resolve(request.path);
    if (!file)
        return Plain(404, "not found\n");

    // The same file compressed ahead, when the client takes it and it is not older.
    fs::path sent = *file;
    std::string encoding;
    std::error_code error;
    const auto modified = fs::last_write_time(*file, error);
    for (const auto& [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
        fs::path packed = *file;
        packed += suffix;
        std::error_code missing;
        // missing is tested last because last_write_time sets it. A copy with the same time still
        // counts as current.
        if (Accepts(request.acceptEncoding, coding) && fs::is_regular_file(packed, missing) &&
            fs::last_write_time(packed, missing) >= modified && !missing) {
            sent = packed;
            encoding = coding;
            break;
        }
    }
    const auto size = fs::file_size(sent, error);
    const auto stamp = fs::last_write_time(sent, error).time_since_epoch().count();
    // The encoding is part of the tag because the two forms differ in bytes: size 512, stamp 1700
    // and br give "512-1700-br".
    const std::string etag = "\"" + std::to_string(size) + "-" + std::to_string(stamp) +
                             (encoding.empty() ? "" : "-" + encoding) + "\"";

    HttpAnswer answer;
    // The type comes from the file asked for, not the one sent: app.js.br would otherwise be
    // application/octet-stream.
    answer.contentType = std::string(ContentType(*file));
    answer.headers = {{"ETag", etag}, {"Cache-Control", "no-cache"}, {"Vary", "Accept-Encoding"}};
    if (!encoding.empty())
        answer.headers.emplace_back("Content-Encoding", encoding);
    // Decided before the file is read, so a 304 costs no read of the body.
    if (request.ifNoneMatch == etag) {
        answer.status = 304;
        return answer;
    }
    auto body = ReadFile(sent);
    if (!body)
        return Plain(404, "not found\n");
    answer.body = std::move(*body);
    return answer;
}

}  // namespace shrine_server
