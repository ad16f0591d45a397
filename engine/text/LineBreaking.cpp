#include "engine/text/LineBreaking.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// For "aあ😀" the offsets are 0, 1, 4, 4, 8: both halves of the surrogate pair point at the first
// byte of their character.
struct Utf16Text {
    icu::UnicodeString text;
    std::vector<size_t> byteOffsets;  // per UTF-16 unit, plus one for the end
};

// Puts the payload bits of the lead byte into codePoint and returns how many bytes must follow, or
// -1 for a byte that cannot start a longer sequence, such as a stray 0x80.
int ContinuationBytes(unsigned char lead, char32_t& codePoint) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        codePoint = lead & 0x1F;
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        codePoint = lead & 0x0F;
        return 2;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        codePoint = lead & 0x07;
        return 3;
    }
    return -1;
}

// Decodes one code point at `pos`; a malformed sequence yields U+FFFD for its first byte, so
// every byte offset we hand back stays on a real boundary of the caller's string.
char32_t DecodeAt(std::string_view utf8, size_t pos, size_t& length) {
    auto lead = static_cast<unsigned char>(utf8[pos]);
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    char32_t codePoint = 0;
    int extra = ContinuationBytes(lead, codePoint);
    // pos + extra is the last byte needed, so a sequence cut off by the end of the text is caught
    // before it is read.
    if (extra < 0 || pos + extra >= utf8.size()) {
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        auto next = static_cast<unsigned char>(utf8[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        // Each byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042, which is あ.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Two-byte forms need no overlong test, because their lead bytes start at C2.
    bool overlong = (extra == 2 && codePoint < 0x800) || (extra == 3 && codePoint < 0x10000);
    bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        return 0xFFFD;
    }
    length = extra + 1;
    return codePoint;
}

Utf16Text ToUtf16(std::string_view utf8) {
    Utf16Text result;
    result.byteOffsets.reserve(utf8.size() + 1);
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t length;
        char32_t codePoint = DecodeAt(utf8, pos, length);
        int32_t before = result.text.length();
        result.text.append(static_cast<UChar32>(codePoint));
        for (int32_t unit = before; unit < result.text.length(); ++unit) {
            result.byteOffsets.push_back(pos);
        }
        pos += length;
    }
    result.byteOffsets.push_back(utf8.size());
    return result;
}

using IteratorFactory = icu::BreakIterator* (*)(const icu::Locale&, UErrorCode&);

std::unique_ptr<icu::BreakIterator> MakeIterator(IteratorFactory factory, const char* what) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(factory(icu::Locale("ja@lb=strict"), status));
    if (U_FAILURE(status) || !iterator) {
        throw std::runtime_error(std::string("Text: ICU could not create the Japanese ") + what +
                                 " break iterator: " + u_errorName(status));
    }
    return iterator;
}

std::vector<size_t> InteriorBoundaries(icu::BreakIterator& iterator, std::string_view utf8) {
    Utf16Text text = ToUtf16(utf8);
    // The iterator refers to this string instead of copying it, so text must live until the loop
    // ends.
    iterator.setText(text.text);
    std::vector<size_t> offsets;
    for (int32_t unit = iterator.next(); unit != icu::BreakIterator::DONE; unit = iterator.next()) {
        size_t byte = text.byteOffsets[unit];
        // ICU also reports the end of the text, which is dropped here; text without an inner break
        // gives an empty list.
        if (byte > 0 && byte < utf8.size()) {
            offsets.push_back(byte);
        }
    }
    return offsets;
}

bool IsHiragana(UChar32 c) {
    return (c >= 0x3041 && c <= 0x309F) || c == 0x30FC;  // with the prolonged sound mark
}

bool AllHiragana(const icu::UnicodeString& text, int32_t from, int32_t to) {
    for (int32_t i = from; i < to; i = text.moveIndex32(i, 1)) {
        if (!IsHiragana(text.char32At(i)))
            return false;
    }
    return from < to;
}

// A closing bracket ends a quoted word, which what follows still belongs to: 「晴れ」です.
bool IsClosingBracket(const icu::UnicodeString& text, int32_t from, int32_t to) {
    if (to - from != 1)
        return false;
    const auto type = u_getIntPropertyValue(text[from], UCHAR_LINE_BREAK);
    return type == U_LB_CLOSE_PUNCTUATION || type == U_LB_CLOSE_PARENTHESIS;
}

// The honorific prefixes, which belong to the word after them (お名前, ご縁).
bool IsPrefix(const icu::UnicodeString& text, int32_t from, int32_t to) {
    return to - from == 1 && (text[from] == u'お' || text[from] == u'ご');
}

// Byte offsets where a phrase begins: every word start but a hiragana word's that follows
// another word (punctuation and spaces are no words, so after them a phrase begins) and the
// word's after a prefix.
std::vector<size_t> PhraseStarts(std::string_view utf8) {
    thread_local auto words = MakeIterator(&icu::BreakIterator::createWordInstance, "word");
    Utf16Text text = ToUtf16(utf8);
    words->setText(text.text);
    std::vector<size_t> starts;
    int32_t from = words->first();
    bool afterWord = false;
    bool afterPrefix = false;
    for (int32_t to = words->next(); to != icu::BreakIterator::DONE; to = words->next()) {
        const bool isWord = words->getRuleStatus() >= UBRK_WORD_NONE_LIMIT;
        if (!afterPrefix && !(afterWord && AllHiragana(text.text, from, to)))
            starts.push_back(text.byteOffsets[from]);
        afterPrefix = isWord && IsPrefix(text.text, from, to);
        afterWord = isWord || IsClosingBracket(text.text, from, to);
        from = to;
    }
    return starts;
}

}  // namespace

std::vector<size_t> PhraseBreakOpportunities(std::string_view utf8) {
    const std::vector<size_t> strict = BreakOpportunities(utf8);
    const std::vector<size_t> starts = PhraseStarts(utf8);
    std::vector<size_t> both;
    std::set_intersection(strict.begin(), strict.end(), starts.begin(), starts.end(),
                          std::back_inserter(both));
    return both;
}

std::vector<size_t> BreakOpportunities(std::string_view utf8) {
    // Building an iterator loads ICU's rule data: keep one per thread.
    thread_local auto iterator = MakeIterator(&icu::BreakIterator::createLineInstance, "line");
    return InteriorBoundaries(*iterator, utf8);
}

std::vector<size_t> CharacterBoundaries(std::string_view utf8) {
    thread_local auto iterator =
        MakeIterator(&icu::BreakIterator::createCharacterInstance, "character");
    return InteriorBoundaries(*iterator, utf8);
}

}  // namespace engine
