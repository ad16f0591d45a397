#include "server/NameRules.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <stdexcept>

namespace shrine_server {

namespace {

bool Allowed(UChar32 c) {
    return u_isalpha(c) || u_isdigit(c) || c == U'ー' || c == U'・' || c == U'_';
}

void Check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("name check: ") + what + ": " + u_errorName(status));
    }
}

// Configured once; checks on a configured checker are safe from several threads.
const USpoofChecker* SpoofChecker() {
    // A failed open throws out of the initialiser, so the next call tries again.
    static const USpoofChecker* checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* made = uspoof_open(&status);
        Check(status, "uspoof_open");
        return made;
    }();
    return checker;
}

// Characters that show nothing (fillers, joiners, variation selectors) or steer the text
// (direction marks): a name of them looks empty or like another.
bool Invisible(UChar32 c) {
    return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           u_charType(c) == U_FORMAT_CHAR;
}

icu::UnicodeString Folded(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCCasefoldInstance(status);
    Check(status, "NFKC case folding");
    icu::UnicodeString folded = nfkc->normalize(text, status);
    Check(status, "NFKC case folding");
    return folded;
}

// What a text looks like, whatever code points spell it: compatibility forms folded
// (full-width, half-width kana), katakana as hiragana, and confusable characters mapped
// onto one skeleton, folded once more so that the result is the same in any case. Seen
// both in small letters and in capitals: letters of caseless scripts imitate one or the
// other (Lisu, and Cherokee, which folds to its capitals, imitate Latin capitals, so
// "ꓮꓓꓟꓲꓠ" meets "admin" only as "ADMIN"; Cherokee "Ꭵ" imitates a small "i").
icu::UnicodeString LooksLike(std::string_view text, bool capitals) {
    icu::UnicodeString folded = Folded(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int>(text.size()))));
    for (int32_t i = 0; i < folded.length(); ++i) {
        const char16_t c = folded.charAt(i);
        if (c >= u'ァ' && c <= u'ヶ') {
            folded.setCharAt(i, static_cast<char16_t>(c - (u'ァ' - u'ぁ')));
        }
    }
    if (capitals) {
        folded.toUpper(icu::Locale::getRoot());
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(SpoofChecker(), 0, folded, skeleton, &status);
    Check(status, "confusable skeleton");
    return Folded(skeleton);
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
        blank = blank && (u_isUWhiteSpace(c) || Invisible(c));
    }
    if (blank) {
        return kNameEmpty;
    }
    if (chars.size() > kMaxLength) {
        return kNameTooLong;
    }
    for (UChar32 c : chars) {
        if (!Allowed(c) || Invisible(c)) {
            return kNameBadCharacter;
        }
    }
    for (const bool capitals : {false, true}) {
        const auto looks = LooksLike(name, capitals);
        for (const auto& word : ngWords) {
            if (!word.empty() && looks.indexOf(LooksLike(word, capitals)) >= 0) {
                return kNameNgWord;
            }
        }
    }
    return kNameOk;
}

NameRules::Looks NameRules::Key(std::string_view name) {
    Looks looks;
    LooksLike(name, false).toUTF8String(looks.small);
    LooksLike(name, true).toUTF8String(looks.capitals);
    return looks;
}

}  // namespace shrine_server
