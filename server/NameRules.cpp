/*
 * Decides whether a player name may be used and reports the first rule it breaks. Check decodes
 * the UTF-8 into code points, tests them for blankness, length and allowed characters, then
 * searches the name's skeleton from LooksLike for those of the banned words. A failing ICU call
 * throws instead of yielding a NameError.
 */
#include "server/NameRules.h"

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

// What a text looks like, whatever code points spell it: compatibility forms folded
// (full-width, half-width kana), case folded, katakana as hiragana, and confusable
// characters (a Cyrillic "а" for a Latin "a") mapped onto one skeleton.
icu::UnicodeString LooksLike(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCCasefoldInstance(status);
    Check(status, "NFKC case folding");
    icu::UnicodeString folded = nfkc->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int>(text.size()))),
        status);
    Check(status, "NFKC case folding");
    // Must follow the folding, which first turns half-width kana into the full-width range tested
    // here; ァ then becomes ぁ.
    for (int32_t i = 0; i < folded.length(); ++i) {
        const char16_t c = folded.charAt(i);
        if (c >= u'ァ' && c <= u'ヶ') {
            folded.setCharAt(i, static_cast<char16_t>(c - (u'ァ' - u'ぁ')));
        }
    }
    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(SpoofChecker(), 0, folded, skeleton, &status);
    Check(status, "confusable skeleton");
    return skeleton;
}

}  // namespace

NameError NameRules::Check(std::string_view name, const std::vector<std::string>& ngWords) {
    std::vector<UChar32> chars;
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    const int length = static_cast<int>(name.size());
    for (int i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT yields a negative value for malformed UTF-8.
        if (c < 0) {
            return kNameBadCharacter;
        }
        chars.push_back(c);
    }
    // Stays true for an empty name too, and is tested before the length, so twenty spaces count as
    // empty, not as too long.
    bool blank = true;
    for (UChar32 c : chars) {
        blank = blank && u_isUWhiteSpace(c);
    }
    if (blank) {
        return kNameEmpty;
    }
    // Counts code points, not bytes: ten kana pass although they take thirty bytes.
    if (chars.size() > kMaxLength) {
        return kNameTooLong;
    }
    for (UChar32 c : chars) {
        if (!Allowed(c)) {
            return kNameBadCharacter;
        }
    }
    const auto looks = LooksLike(name);
    for (const auto& word : ngWords) {
        // Words go through the same mapping as the name, so a banned word in hiragana also matches
        // its katakana form, anywhere in the name.
        if (!word.empty() && looks.indexOf(LooksLike(word)) >= 0) {
            return kNameNgWord;
        }
    }
    return kNameOk;
}

}  // namespace shrine_server
