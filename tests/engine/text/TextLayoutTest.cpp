/*
 * Checks how marked-up text becomes placed lines: ParseMarkup splits it into coloured runs, and
 * LayoutText breaks these into lines for a box and font, then reports positions, sizes and whether
 * the text overflowed or a word was cut. Expected widths are measured with the same font the
 * layout uses, so the cases do not depend on exact glyph metrics. Breaks are tried in order of
 * preference: between phrases, then at strict Japanese break points, then between characters when
 * nothing else fits. Later cases cover alignment, line spacing and shrinking to fit.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/text/FontLibrary.h"

namespace engine {
namespace {

constexpr int kSize = 32;

// Returns the library's shared instance, so a test can compare its address with the font a layout
// reports.
const Font& TestFont() {
    return FontLibrary::Get(kSize);
}

// A box that holds `count` full-width characters and not one more, whatever the font's metrics.
int WidthForCharacters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "あ";
    }
    // The spare half character absorbs rounding yet leaves no room for another. If あ measures 32,
    // four characters give 128 + 16 = 144, while a fifth would need 160.
    return TestFont().MeasureWidth(text) + TestFont().MeasureWidth("あ") / 2;
}

std::vector<std::string> LineTexts(const TextLayoutResult& layout) {
    std::vector<std::string> texts;
    for (const TextLine& line : layout.lines) {
        texts.push_back(line.Text());
    }
    return texts;
}

// Gives only a width, so height, alignment and spacing keep their defaults and the result depends
// on line breaking alone.
std::vector<std::string> Wrap(const std::string& markup, int width) {
    return LineTexts(LayoutText(ParseMarkup(markup), {.width = width}, TestFont()));
}

struct KinsokuCase {
    std::string text;
    std::vector<std::string> lines;  // at four full-width characters per line
};

// GoogleTest finds this by the argument's type and prints the text for a failing case. It has to
// stay in the same namespace as KinsokuCase to be found.
void PrintTo(const KinsokuCase& c, std::ostream* os) {
    *os << c.text;
}

class KinsokuWrapping : public testing::TestWithParam<KinsokuCase> {};

// For あいうえ」かき four characters fit, but 」 may not begin a line, so え moves down with it: あいう, then
// え」かき.
TEST_P(KinsokuWrapping, MovesTheBreakToAnAllowedPlace) {
    EXPECT_EQ(Wrap(GetParam().text, WidthForCharacters(4)), GetParam().lines);
}

// Each text would break before its fifth character if wrapping counted characters only.
INSTANTIATE_TEST_SUITE_P(Cases, KinsokuWrapping,
                         testing::Values(KinsokuCase{"あいうえおかきく", {"あいうえ", "おかきく"}},
                                         KinsokuCase{"あいうえ」かき", {"あいう", "え」かき"}},
                                         KinsokuCase{"あいうえ）かき", {"あいう", "え）かき"}},
                                         KinsokuCase{"あいうえゃかき", {"あいう", "えゃかき"}},
                                         KinsokuCase{"あいうえっかき", {"あいう", "えっかき"}},
                                         KinsokuCase{"あいうえーかき", {"あいう", "えーかき"}},
                                         KinsokuCase{"あいうえ。かき", {"あいう", "え。かき"}},
                                         KinsokuCase{"あいうえ、かき", {"あいう", "え、かき"}},
                                         KinsokuCase{"あいう「えお」", {"あいう", "「えお」"}},
                                         KinsokuCase{"あいう（えお", {"あいう", "（えお"}}));

// Each would part a word if lines filled up character by character; a phrase wider than the
// line falls back to the strict breaks inside it, which is not a cut word.
TEST(TextLayout, WrapsBetweenPhrasesAndKeepsWordsWhole) {
    struct Case {
        std::string text;
        // Box width in full-width characters.
        int characters;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"大切な言葉が含まれています。", 8, {"大切な言葉が", "含まれています。"}},
        {"おみくじは境内の木に結ばれます。", 12, {"おみくじは境内の木に", "結ばれます。"}},
        {"明るい未来が待っています", 4, {"明るい", "未来が", "待ってい", "ます"}},
        {"お名前を入力してください", 10, {"お名前を", "入力してください"}},
    };
    // In the first case 大切な言葉が takes 6 of 8 places and the next phrase needs 8, so it moves down
    // whole. In the third, 待っています needs 6 places where 4 exist, so it is split at a strict break
    // into 待ってい and ます.
    for (const Case& c : cases) {
        auto layout = LayoutText(ParseMarkup(c.text), {.width = WidthForCharacters(c.characters)},
                                 TestFont());
        EXPECT_EQ(LineTexts(layout), c.lines) << c.text;
        // Falling back to strict breaks inside a long phrase does not count as cutting a word.
        EXPECT_FALSE(layout.wordsCut) << c.text;
    }
}

TEST(TextLayout, LatinWordsAndNumbersStayWhole) {
    const Font& font = TestFont();
    // The width has room for part of the word after あい, so filling by characters would leave "Hel"
    // on the first line. The whole word moves instead.
    EXPECT_EQ(Wrap("あいHello", font.MeasureWidth("あいHel")),
              (std::vector<std::string>{"あい", "Hello"}));
    EXPECT_EQ(Wrap("あい2024年", font.MeasureWidth("あい202")),
              (std::vector<std::string>{"あい", "2024年"}));
    // The space that ends a line is not drawn and does not count against the width.
    auto layout =
        LayoutText(ParseMarkup("Hello world"), {.width = font.MeasureWidth("Hello wor")}, font);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"Hello", "world"}));
    EXPECT_EQ(layout.lines[0].width, font.MeasureWidth("Hello"));
    EXPECT_FALSE(layout.wordsCut);
}

// Compares bytes. Each prefix is a complete UTF-8 character, so a match is a whole character and
// never part of another one.
bool StartsWithAny(const std::string& text, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes) {
        if (text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

TEST(TextLayout, LongMixedTextKeepsEveryRuleAtEveryWidth) {
    const Font& font = TestFont();
    const std::string text =
        "今日の運勢は<color=red>大吉</color>です。「ちょっとした幸運」が訪れるでしょう。"
        "ラッキーナンバーは2024、ラッキーカラーはOrange（オレンジ）。"
        "Good luck and keep smiling!";
    // The expected text comes from the parsed runs, so the colour tags are already gone. Spaces
    // are removed here and from the joined lines because a layout drops those that end a line.
    std::string withoutSpaces;
    for (const TextRun& run : ParseMarkup(text)) {
        withoutSpaces += run.text;
    }
    std::erase(withoutSpaces, ' ');
    // From the widest group that cannot be broken ("「ちょっ") upwards.
    for (int characters = 4; characters <= 24; ++characters) {
        int width = WidthForCharacters(characters);
        auto layout = LayoutText(ParseMarkup(text), {.width = width}, font);
        std::string joined;
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            std::string line = layout.lines[i].Text();
            // Adds the box size and the line to any failure in this pass, since the same asserts
            // run for many widths.
            SCOPED_TRACE(std::to_string(characters) + " per line, line " + std::to_string(i) +
                         ": " + line);
            EXPECT_LE(layout.lines[i].width, width);
            EXPECT_FALSE(line.ends_with("「") || line.ends_with("（"));
            // The first line starts where the text starts, not at a chosen break, so the rule on
            // line beginnings applies from the second line on.
            if (i > 0) {
                EXPECT_FALSE(StartsWithAny(line, {"」", "）", "。", "、", "ょ", "っ", "ー", "ッ"}));
            }
            joined += line;
        }
        std::erase(joined, ' ');
        // Equality shows that no character was lost, repeated or moved while wrapping.
        EXPECT_EQ(joined, withoutSpaces) << characters << " per line";
        EXPECT_FALSE(layout.wordsCut) << characters << " per line";
    }
}

TEST(TextLayout, WordWiderThanTheBoxIsCutByCharactersWithoutLosingAny) {
    const Font& font = TestFont();
    const std::string word = "Supercalifragilistic";
    // Five letters' width is far too little for the word, which has no break point inside it, so
    // cutting by characters is the last resort.
    int width = font.MeasureWidth("Super");
    auto layout = LayoutText(ParseMarkup("あ " + word), {.width = width}, font);
    EXPECT_TRUE(layout.wordsCut);
    std::string joined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, width) << line.Text();
        joined += line.Text();
    }
    // The space after あ is missing here because it ends the first line and is dropped.
    EXPECT_EQ(joined, "あ" + word);
    // The long word starts on a line of its own and does not fill up the rest of this one.
    EXPECT_EQ(layout.lines[0].Text(), "あ");
}

TEST(TextLayout, BoxNarrowerThanOneCharacterStillShowsEveryCharacter) {
    // At a width of 1 no character fits, yet each line still takes one, so the layout always moves
    // forward. Even "!" begins a line here, as the strict rules give way.
    auto layout = LayoutText(ParseMarkup("大吉!"), {.width = 1}, TestFont());
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"大", "吉", "!"}));
}

TEST(TextLayout, NewlinesBreakLines) {
    int wide = WidthForCharacters(20);
    EXPECT_EQ(Wrap("一行目\n二行目", wide), (std::vector<std::string>{"一行目", "二行目"}));
    // An empty line between two newlines is kept as a line with no text.
    EXPECT_EQ(Wrap("上\n\n下", wide), (std::vector<std::string>{"上", "", "下"}));
    // A carriage return with its newline makes one break, and a newline at the very end opens a
    // last empty line.
    EXPECT_EQ(Wrap("上\r\n下\n", wide), (std::vector<std::string>{"上", "下", ""}));
    EXPECT_EQ(Wrap("<color=red>赤\n</color>黒", wide), (std::vector<std::string>{"赤", "黒"}));
    // Empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(Wrap("", wide).empty());
}

TEST(TextLayout, ColouredRunsSplitAcrossLinesKeepTheirColours) {
    auto layout = LayoutText(ParseMarkup("<color=red>あいうえお</color>かきく"),
                             {.width = WidthForCharacters(4)}, TestFont());
    // The sizes are asserted fatally because the checks below index into these vectors.
    ASSERT_EQ(layout.lines.size(), 2u);
    const TextColor red{255, 0, 0, 255};
    const auto& second = layout.lines[1].runs;
    // The break falls after え, so the second line holds the rest of the red run and then the
    // uncoloured one.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(layout.lines[0].runs[0].color, red);
    EXPECT_EQ(second[0].text, "お");
    EXPECT_EQ(second[0].color, red);
    EXPECT_EQ(second[1].text, "かきく");
    EXPECT_EQ(second[1].color, TextColor{});
    // Neighbouring runs on a line touch: each starts where the one before it ends.
    EXPECT_EQ(second[1].x, second[0].x + second[0].width);
}

TEST(TextLayout, ColourBoundaryDoesNotOpenABreak) {
    // The bracket is a run of its own and would fit as the fourth character, but it may not end a
    // line, so it goes down with え although their colours differ.
    EXPECT_EQ(Wrap("あいう<color=red>「</color>えお", WidthForCharacters(4)),
              (std::vector<std::string>{"あいう", "「えお"}));
}

struct AlignCase {
    HAlign align;
    VAlign valign;
    double xFraction;  // of the free width
    double yFraction;  // of the free height
};

class TextAlignment : public testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesTheBlockInTheBox) {
    const AlignCase& c = GetParam();
    TextBox box{.width = 400, .height = 300, .align = c.align, .valign = c.valign};
    auto layout = LayoutText(ParseMarkup("大吉\n吉"), box, TestFont());
    ASSERT_EQ(layout.lines.size(), 2u);
    for (const TextLine& line : layout.lines) {
        EXPECT_NEAR(line.x, (400 - line.width) * c.xFraction, 1.0) << line.Text();
        // Run positions already include the line's offset, so they are measured from the box and
        // not from the line.
        EXPECT_EQ(line.runs[0].x, line.x);
    }
    // Vertical placement moves the block as a whole, by the height of all its lines together.
    EXPECT_NEAR(layout.lines[0].y, (300 - layout.height) * c.yFraction, 1.0);
    EXPECT_EQ(layout.lines[1].y - layout.lines[0].y, TestFont().LineSkip());
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignment,
                         testing::Values(AlignCase{HAlign::Left, VAlign::Top, 0, 0},
                                         AlignCase{HAlign::Center, VAlign::Middle, 0.5, 0.5},
                                         AlignCase{HAlign::Right, VAlign::Bottom, 1, 1},
                                         AlignCase{HAlign::Center, VAlign::Top, 0.5, 0},
                                         AlignCase{HAlign::Right, VAlign::Middle, 1, 0.5}));

TEST(TextLayout, MeasuresTheBlockAndSpacesLines) {
    const Font& font = TestFont();
    auto layout =
        LayoutText(ParseMarkup("大吉\n小吉です\n末吉"), {.width = 1000, .lineSpacing = 1.5f}, font);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.width, font.MeasureWidth("小吉です"));
    // Spacing multiplies the font's line skip: with a skip of 47 the second line starts at 70.5
    // and the third at 141, give or take half a pixel.
    EXPECT_NEAR(layout.lines[1].y, font.LineSkip() * 1.5, 0.5);
    EXPECT_NEAR(layout.lines[2].y, font.LineSkip() * 3.0, 0.5);
    // The block ends with the last line's own height; no extra spacing is added below it.
    EXPECT_EQ(layout.height, layout.lines[2].y + font.Height());
    // With no box height the box is as tall as the text.
    EXPECT_EQ(layout.boxHeight, layout.height);
    EXPECT_FALSE(layout.overflows);
}

TEST(TextLayout, ReportsTextTallerThanTheBox) {
    // Without shrinkToFit the font stays as given, and the excess height is only reported.
    auto layout = LayoutText(ParseMarkup("一\n二\n三"), {.width = 400, .height = 40}, TestFont());
    EXPECT_TRUE(layout.overflows);
    EXPECT_EQ(layout.font, &TestFont());
}

TEST(TextLayout, ShrinkToFitPicksTheLargestSizeThatFits) {
    const std::string fortune =
        "願い事は叶うでしょう。焦らず「時」を待ちなさい。失せ物は見つかります。"
        "旅行は吉、Tokyo方面が良いでしょう。";
    auto runs = ParseMarkup(fortune);
    TextBox box{.width = 300, .height = 120, .shrinkToFit = true};
    auto shrunk = LayoutText(runs, box, FontLibrary::Get(48));
    int size = shrunk.font->PixelSize();
    EXPECT_LT(size, 48);
    EXPECT_FALSE(shrunk.overflows);
    EXPECT_FALSE(shrunk.wordsCut);

    TextBox fixed = box;
    fixed.shrinkToFit = false;
    // Laying out one size larger with shrinking off must fail by height or by a cut word. Together
    // with the checks above, this shows that the chosen size is the largest that fits.
    auto oneLarger = LayoutText(runs, fixed, FontLibrary::Get(size + 1));
    EXPECT_TRUE(oneLarger.overflows || oneLarger.wordsCut) << "size " << size + 1 << " fits too";

    // Text that already fits keeps its size.
    EXPECT_EQ(LayoutText(ParseMarkup("大吉"), box, FontLibrary::Get(48)).font->PixelSize(), 48);
}

TEST(TextLayout, ShrinkToFitStopsAtTheSmallestReadableSize) {
    std::string endless;
    for (int i = 0; i < 400; ++i) {
        endless += "吉";
    }
    auto layout = LayoutText(ParseMarkup(endless), {.width = 60, .height = 20, .shrinkToFit = true},
                             TestFont());
    // The search stops at 8 pixels even though the text still does not fit, and the result reports
    // the overflow instead of throwing.
    EXPECT_EQ(layout.font->PixelSize(), 8);
    EXPECT_TRUE(layout.overflows);
}

TEST(TextLayout, RejectsBoxesItCannotFill) {
    auto runs = ParseMarkup("吉");
    // Zero is refused outright, unlike a width of 1, which still gives one character per line.
    EXPECT_THROW(LayoutText(runs, {.width = 0}, TestFont()), std::invalid_argument);
    EXPECT_THROW(LayoutText(runs, {.width = 100, .lineSpacing = 0.0f}, TestFont()),
                 std::invalid_argument);
}

}  // namespace
}  // namespace engine
