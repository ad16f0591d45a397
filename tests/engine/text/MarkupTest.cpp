/*
 * Runs ParseMarkup over a table that pairs each input with the coloured runs it must give. The
 * cases fix three habits of the parser: tags nest, neighbouring runs of equal colour become one,
 * and a tag that is unknown, malformed or unmatched stays in the text as written. The table uses
 * one base colour, and a separate test repeats the idea with another.
 */
#include "engine/text/Markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

const TextColor kBase{255, 255, 255, 255};
// Equal to both the name red and #ff0000, which is why the case that uses one after the other
// expects a single run.
const TextColor kRed{255, 0, 0, 255};
const TextColor kBlue{0, 0, 255, 255};

struct MarkupCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string input;
    // Empty input expects no runs at all, not one run with empty text.
    std::vector<TextRun> expected;
};

class MarkupTest : public testing::TestWithParam<MarkupCase> {};

// A closing tag pairs with the nearest open one. In "<color=red>a<color=blue>b</color>c" it closes
// blue, so the red tag has no partner and becomes plain text, while b is still blue. Likewise
// "<color=" before a good tag stays as text without spoiling that tag.
TEST_P(MarkupTest, ParsesIntoRuns) {
    EXPECT_EQ(ParseMarkup(GetParam().input, kBase), GetParam().expected) << GetParam().input;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MarkupTest, testing::Values(
    MarkupCase{"Plain", "大吉です", {{"大吉です", kBase}}},
    MarkupCase{"Empty", "", {}},
    MarkupCase{"Named", "今日は<color=red>大吉</color>です", {{"今日は", kBase}, {"大吉", kRed}, {"です", kBase}}},
    MarkupCase{"NameIgnoresCase", "<color=Blue>青</color>", {{"青", kBlue}}},
    MarkupCase{"Orange", "<color=orange>橙</color>", {{"橙", {255, 165, 0, 255}}}},
    MarkupCase{"Hex", "<color=#12aB34>x</color>", {{"x", {0x12, 0xab, 0x34, 255}}}},
    MarkupCase{"HexWithAlpha", "<color=#ff000080>x</color>", {{"x", {255, 0, 0, 0x80}}}},
    MarkupCase{"Nested", "a<color=red>b<color=blue>c</color>d</color>e",
               {{"a", kBase}, {"b", kRed}, {"c", kBlue}, {"d", kRed}, {"e", kBase}}},
    MarkupCase{"SameColourMerges", "<color=red>a</color><color=#ff0000>b</color>", {{"ab", kRed}}},
    MarkupCase{"EmptyTagPair", "a<color=red></color>b", {{"ab", kBase}}},
    MarkupCase{"NewlineKept", "<color=red>一\n二</color>", {{"一\n二", kRed}}},
    MarkupCase{"UnknownTag", "<b>太字</b>", {{"<b>太字</b>", kBase}}},
    MarkupCase{"UnknownColour", "<color=nope>x</color>", {{"<color=nope>x</color>", kBase}}},
    MarkupCase{"ShortHex", "<color=#f00>x</color>", {{"<color=#f00>x</color>", kBase}}},
    MarkupCase{"BadHexDigit", "<color=#ff00zz>x</color>", {{"<color=#ff00zz>x</color>", kBase}}},
    MarkupCase{"Unclosed", "<color=red>吉", {{"<color=red>吉", kBase}}},
    MarkupCase{"NoBracket", "<color=red 吉", {{"<color=red 吉", kBase}}},
    MarkupCase{"StrayClose", "a</color>b", {{"a</color>b", kBase}}},
    MarkupCase{"OuterUnclosed", "<color=red>a<color=blue>b</color>c",
               {{"<color=red>a", kBase}, {"b", kBlue}, {"c", kBase}}},
    MarkupCase{"LessThanInText", "1 < 2 <color=red>x</color>", {{"1 < 2 ", kBase}, {"x", kRed}}},
    MarkupCase{"TagInsideBadTag", "<color=<color=red>x</color>", {{"<color=", kBase}, {"x", kRed}}}),
    [](const testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(MarkupBaseColour, UsedOutsideTags) {
    // A colour other than white shows that text outside tags takes the colour passed in, not a
    // built-in one.
    const TextColor brown{80, 40, 0, 255};
    EXPECT_EQ(ParseMarkup("x<color=red>y</color>", brown),
              (std::vector<TextRun>{{"x", brown}, {"y", kRed}}));
}

}  // namespace
}  // namespace engine
