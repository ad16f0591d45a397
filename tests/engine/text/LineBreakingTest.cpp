#include "engine/text/LineBreaking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Writes the text with a "|" at every offset, so a case reads like the expected segmentation.
std::string Marked(const std::string& text, const std::vector<size_t>& offsets) {
    std::string marked;
    size_t previous = 0;
    for (size_t offset : offsets) {
        marked += text.substr(previous, offset - previous) + "|";
        previous = offset;
    }
    return marked + text.substr(previous);
}

std::string Unmarked(std::string marked) {
    std::erase(marked, '|');
    return marked;
}

class StrictJapaneseBreaks : public testing::TestWithParam<std::string> {};

TEST_P(StrictJapaneseBreaks, BreakOnlyWhereAllowed) {
    std::string text = Unmarked(GetParam());
    EXPECT_EQ(Marked(text, BreakOpportunities(text)), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrictJapaneseBreaks,
    testing::Values(
        // Closing brackets and punctuation stay with what they close; "「" with what it opens.
        "今|日|は|「晴|れ」|で|す。", "お|み|く|じ|（大|吉）|を|引|く、|う|れ|し|い。",
        // Small kana and the prolonged sound mark never begin a line.
        "きょ|う|は|ちょっ|と|ラー|メ|ン",
        // Latin words and numbers stay whole; spaces stay at the end of the line.
        "Hello |world", "今|年|は|2024|年", "残|り|3.5|秒", "ID:ABC-123|で|す"));

class PhraseBreaks : public testing::TestWithParam<std::string> {};

// Words stay whole with what follows them: a line never parts 含ま|れています, 結ばれま|す,
// 未|来 or くだ|さい; brackets and punctuation keep their strict rules.
TEST_P(PhraseBreaks, BreakOnlyBetweenPhrases) {
    std::string text = Unmarked(GetParam());
    EXPECT_EQ(Marked(text, PhraseBreakOpportunities(text)), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, PhraseBreaks,
                         testing::Values("この|文章には|大切な|言葉が|含まれています。",
                                         "おみくじは|境内の|木に|結ばれます。",
                                         "明るい|未来が|待っています", "お名前を|入力してください",
                                         "おかえりなさい！|また|来てくれたんですね",
                                         "今年は|2024|年", "Hello |world",
                                         "今日は|「晴れ」です。"));

TEST(LineBreaking, OffsetsAreUtf8BytesEvenPastSurrogatePairs) {
    // "𠮷" is one character, four UTF-8 bytes, two UTF-16 units.
    EXPECT_EQ(BreakOpportunities("𠮷野家"), (std::vector<size_t>{4, 7}));
}

TEST(LineBreaking, MalformedBytesCountAsCharacters) {
    std::string text =
        "あ\xff"
        "い";
    for (size_t offset : BreakOpportunities(text)) {
        EXPECT_GT(offset, 0u);
        EXPECT_LT(offset, text.size());
        EXPECT_TRUE(offset == 3 || offset == 4) << offset;
    }
    EXPECT_EQ(CharacterBoundaries(text), (std::vector<size_t>{3, 4}));
}

TEST(LineBreaking, EmptyAndSingleCharacterHaveNoOpportunities) {
    EXPECT_TRUE(BreakOpportunities("").empty());
    EXPECT_TRUE(BreakOpportunities("吉").empty());
}

TEST(CharacterBoundaries, KeepCombiningMarksWithTheirBase) {
    // "か" + combining voiced mark is one character on screen.
    EXPECT_EQ(CharacterBoundaries("か\u3099き"), (std::vector<size_t>{6}));
    EXPECT_EQ(CharacterBoundaries("abc"), (std::vector<size_t>{1, 2}));
}

}  // namespace
}  // namespace engine
