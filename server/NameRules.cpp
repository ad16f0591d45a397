#include "server/NameRules.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace shrine_server {

namespace {

bool Allowed(UChar32 c) {
    return u_isalpha(c) || u_isdigit(c) || c == U'ー' || c == U'・' || c == U'_';
}

icu::UnicodeString Folded(std::string_view text) {
    auto unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int>(text.size())));
    unicode.foldCase();
    return unicode;
}

}  // namespace

NameError NameRules::Check(std::string_view name, const std::vector<std::string>& ngWords) {
    std::vector<UChar32> chars;
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    const int length = static_cast<int>(name.size());
    for (int i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            return kNameBadCharacter;
        }
        chars.push_back(c);
    }
    bool blank = true;
    for (UChar32 c : chars) {
        blank = blank && u_isUWhiteSpace(c);
    }
    if (blank) {
        return kNameEmpty;
    }
    if (chars.size() > kMaxLength) {
        return kNameTooLong;
    }
    for (UChar32 c : chars) {
        if (!Allowed(c)) {
            return kNameBadCharacter;
        }
    }
    const auto folded = Folded(name);
    for (const auto& word : ngWords) {
        if (!word.empty() && folded.indexOf(Folded(word)) >= 0) {
            return kNameNgWord;
        }
    }
    return kNameOk;
}

}  // namespace shrine_server
