/*
 * Turns a URL-encoded body into decoded name and value pairs and looks them up by name. Parse
 * splits and decodes first and checks for repeated names last. Text and Number build on Find and
 * throw when it has no usable value, so their callers need no check of their own.
 */
#include "server/Form.h"

#include <unicode/utf8.h>

#include <charconv>
#include <unordered_set>

#include "server/ApiFailure.h"

namespace shrine_server {

namespace {

[[noreturn]] void Refuse(const std::string& reason) {
    throw ApiFailure(kResultDisplay, reason);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string Decode(std::string_view encoded) {
    std::string text;
    text.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            text += ' ';
        } else if (c == '%') {
            // Both hex digits must lie inside the text: for "%41" i + 2 is 2 and the size 3,
            // giving 4 * 16 + 1 = 65, an 'A'. A cut-off "%4" is refused.
            const bool complete = i + 2 < encoded.size();
            const int high = complete ? HexValue(encoded[i + 1]) : -1;
            const int low = complete ? HexValue(encoded[i + 2]) : -1;
            if (high < 0 || low < 0) {
                Refuse("bad percent-encoding in the form");
            }
            text += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            text += c;
        }
    }
    // Checked after decoding, since percent escapes can spell broken UTF-8 or a zero byte. U8_NEXT
    // moves i itself and gives a negative cp for a malformed sequence.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < length;) {
        UChar32 cp;
        U8_NEXT(bytes, i, length, cp);
        if (cp < 0 || cp == 0) {
            Refuse("invalid UTF-8 in the form");
        }
    }
    return text;
}

}  // namespace

Form Form::Parse(std::string_view body) {
    Form form;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) {
            end = body.size();
        }
        const auto pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            continue;
        }
        // A 33rd non-empty pair is refused before it is decoded; empty pairs, as in "a=1&&b=2", do
        // not count.
        if (form.fields_.size() == kMaxFields) {
            Refuse("too many form fields");
        }
        const size_t equals = pair.find('=');
        std::string name = Decode(pair.substr(0, equals));
        std::string value =
            equals == std::string_view::npos ? std::string() : Decode(pair.substr(equals + 1));
        form.fields_.emplace_back(std::move(name), std::move(value));
    }
    // The set holds views into fields_, so it is filled once the vector has stopped growing;
    // moving the strings could leave the views dangling. Names are compared decoded, so "a" and
    // "%61" count as a repeat.
    std::unordered_set<std::string_view> names;
    for (const auto& field : form.fields_) {
        if (!names.insert(field.first).second) {
            Refuse("a form field is repeated");
        }
    }
    return form;
}

const std::string* Form::Find(std::string_view name) const {
    for (const auto& field : fields_) {
        if (field.first == name) {
            return &field.second;
        }
    }
    return nullptr;
}

const std::string& Form::Text(std::string_view name) const {
    if (const std::string* value = Find(name)) {
        return *value;
    }
    Refuse("field " + std::string(name) + " is missing");
}

int64_t Form::Number(std::string_view name, int64_t min, int64_t max) const {
    const std::string& text = Text(name);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading minus but no plus or space, and stops at the first other
    // character, so "12x" fails the end test. A number too big for int64_t sets error and is
    // refused here too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        Refuse("field " + std::string(name) + " is not a whole number");
    }
    if (value < min || value > max) {
        Refuse("field " + std::string(name) + " is out of range");
    }
    return value;
}

}  // namespace shrine_server
