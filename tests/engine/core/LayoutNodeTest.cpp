/*
 * Parses short pieces of YAML with LayoutNode and checks the values, the tree and the error texts
 * that come out. The scalar tests wrap one value under a key and compare what As gives for a C++
 * type, with nullopt for text that must be refused. The tree tests parse whole documents and walk
 * them through Entries, Find and indexing, checking key order and source lines along the way.
 * Broken text must end in a LayoutError whose message starts from the file name passed to Parse
 * and the line.
 */
#include "engine/core/LayoutNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace shrine::test {
using namespace engine;
namespace {

// The text goes in verbatim after the key, so block scalars must bring their own line breaks and
// indentation. The node is returned by value because the parsed document is a temporary that ends
// with this statement.
LayoutNode ParseValue(const std::string& value) {
    return *LayoutNode::Parse("v: " + value + "\n", "t.yaml").Find("v");
}

// One text and the value As must give for it, where nullopt means the conversion is refused.
template <class V>
struct Conversion {
    std::string text;
    std::optional<V> expected;
};

// Callers name V themselves, since a nested braced list gives the compiler nothing to deduce it
// from.
template <class V>
void ExpectConversions(const std::vector<Conversion<V>>& cases) {
    for (const auto& c : cases) {
        LayoutNode node = ParseValue(c.text);
        // Optionals are compared whole, so a refused conversion cannot pass for a zero, a false or
        // an empty text.
        EXPECT_EQ(node.As<V>(), c.expected) << "text: " << c.text;
    }
}

TEST(LayoutScalars, IntegersConvertExactlyAndInRange) {
    // Prefixes choose the base: 0x1F is 16 + 15 = 31 and 0o17 is 8 + 7 = 15, while plain leading
    // zeros change nothing. Quoting does not stop a conversion, so "3" in quotes still gives 3.
    // The whole text must be used up, which rules out 12abc and 3.0, and a value one step past
    // either end of int is refused rather than wrapped.
    ExpectConversions<int>({
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {"0x1F", 31},
        {"-0x10", -16},
        {"0o17", 15},
        {"\"3\"", 3},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"3.0", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"--3", std::nullopt},
        {"+-3", std::nullopt},
        {"'-'", std::nullopt},
        {"0x", std::nullopt},
        {"0xG", std::nullopt},
        {"many", std::nullopt},
        {"", std::nullopt},
        {"~", std::nullopt},
        {"[1]", std::nullopt},
        {"{a: 1}", std::nullopt},
    });
    // The range is that of the target type: -1 must be refused, not wrapped to 255, while -0 is
    // simply 0.
    ExpectConversions<std::uint8_t>(
        {{"255", 255}, {"256", std::nullopt}, {"-1", std::nullopt}, {"-0", 0}});
    // The lowest value has a magnitude one above the highest, so a parser that reads the digits
    // into a long long and then negates would lose it.
    ExpectConversions<long long>({{"-9223372036854775808", std::numeric_limits<long long>::min()},
                                  {"9223372036854775808", std::nullopt}});
}

TEST(LayoutScalars, FloatsAndBools) {
    // The expected fractions are exact in binary, so plain equality is enough. 1e40 lies beyond
    // the largest float, about 3.4e38, and is refused instead of becoming infinity, which has to
    // be written as .inf. Hex is an integer form and does not carry over to floats.
    ExpectConversions<float>({
        {"2.5", 2.5f},
        {"-0.25", -0.25f},
        {"+1.5", 1.5f},
        {"3", 3.0f},
        {".5", 0.5f},
        {"1e3", 1000.0f},
        {".inf", std::numeric_limits<float>::infinity()},
        {"-.Inf", -std::numeric_limits<float>::infinity()},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1.5x", std::nullopt},
        {"+-1.5", std::nullopt},
        {"--1.5", std::nullopt},
        {"-+1.5", std::nullopt},
        {"1e40", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"[1.5]", std::nullopt},
    });
    // NaN is unequal to itself, so it cannot sit in the table above and needs isnan.
    EXPECT_TRUE(std::isnan(*ParseValue(".nan").As<double>()));

    // Whole words count, whatever their case and with or without quotes. The number 1 is not taken
    // as true.
    ExpectConversions<bool>({
        {"true", true},
        {"False", false},
        {"TRUE", true},
        {"yes", true},
        {"No", false},
        {"on", true},
        {"OFF", false},
        {"'true'", true},
        {"1", std::nullopt},
        {"maybe", std::nullopt},
        {"truely", std::nullopt},
        {"", std::nullopt},
    });
}

TEST(LayoutScalars, TextNullsAndQuoting) {
    // Null and text are checked apart because a null also reads as empty text: ~ and "" both give
    // an empty string, but ~ alone is null.
    struct Case {
        std::string yaml;
        bool null;
        std::string text;
    };
    std::vector<Case> cases = {
        {"hello world", false, "hello world"},
        {"", true, ""},
        {"~", true, ""},
        {"null", true, ""},
        {"NULL", true, ""},
        {"\"\"", false, ""},
        {"\"~\"", false, "~"},
        {"'null'", false, "null"},
        {"\"tab\\there \\u3042\"", false, "tab\there \xE3\x81\x82"},
        {"'it''s'", false, "it's"},
        {"\"#FF000080\"", false, "#FF000080"},
        {"おみくじ", false, "おみくじ"},
        {"|\n  first\n  second\n", false, "first\nsecond\n"},
        {"|-\n  kept\n", false, "kept"},
    };
    for (const Case& c : cases) {
        LayoutNode node = ParseValue(c.yaml);
        EXPECT_EQ(node.IsNull(), c.null) << c.yaml;
        EXPECT_EQ(node.As<std::string>(), c.text) << c.yaml;
    }
    // Lists and maps have no text form, so the result is nullopt and not an empty string.
    EXPECT_EQ(ParseValue("[a]").As<std::string>(), std::nullopt);
    EXPECT_EQ(ParseValue("{a: b}").As<std::string>(), std::nullopt);
}

TEST(LayoutTree, BlockAndFlowCollectionsKeepOrderAndLines) {
    LayoutNode doc = LayoutNode::Parse(R"(# a comment
zeta: 1
alpha:
  - [1, [2, 3], {x: 4}]
  - name: Item
    rect: {pos: [0, 5], size: [10, 20]}
  -
    - nested
middle: {}
last: []
)",
                                       "t.yaml");
    ASSERT_TRUE(doc.IsMap());
    std::vector<std::string> keys;
    for (const auto& entry : doc.Entries())
        keys.push_back(entry.key);
    // This is the order of the text; a sorted map would give alpha, last, middle, zeta.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "middle", "last"}));
    EXPECT_EQ(doc.Find("zeta")->Line(), 2);
    EXPECT_EQ(doc.Find("nowhere"), nullptr);

    const LayoutNode& alpha = *doc.Find("alpha");
    ASSERT_TRUE(alpha.IsSequence());
    ASSERT_EQ(alpha.Size(), 3u);
    const LayoutNode& flow = alpha[0];
    EXPECT_EQ(flow.Line(), 4);
    ASSERT_EQ(flow.Size(), 3u);
    // The second item of the flow list is [2, 3], and its second element is 3.
    EXPECT_EQ(flow[1][1].As<int>(), 3);
    EXPECT_EQ(flow[2].Find("x")->As<int>(), 4);
    EXPECT_EQ(flow[0].Find("x"), nullptr) << "a scalar has no keys";

    const LayoutNode& item = alpha[1];
    EXPECT_EQ(item.Line(), 5);
    EXPECT_EQ(item.Find("name")->As<std::string>(), "Item");
    const LayoutNode& rect = *item.Find("rect");
    EXPECT_EQ(rect.Line(), 6);
    EXPECT_EQ(rect.Find("size")->Items()[1].As<float>(), 20.0f);
    EXPECT_EQ(alpha[2][0].As<std::string>(), "nested");
    EXPECT_EQ(alpha[2].Line(), 8);

    // Empty braces and brackets keep their kind with a size of 0 and do not turn into nulls.
    EXPECT_TRUE(doc.Find("middle")->IsMap());
    EXPECT_EQ(doc.Find("middle")->Size(), 0u);
    EXPECT_TRUE(doc.Find("last")->IsSequence());
    EXPECT_EQ(doc.Find("last")->Size(), 0u);
}

TEST(LayoutTree, EmptyTextIsANullDocument) {
    // Nothing at all, a comment alone and a bare document marker each hold no value, and each must
    // parse without an error.
    for (std::string text : {"", "# only a comment\n", "---\n"}) {
        EXPECT_TRUE(LayoutNode::Parse(text, "t.yaml").IsNull()) << text;
    }
}

TEST(LayoutTree, BadTextNamesTheFileAndLine) {
    struct Case {
        std::string yaml, expected;
    };
    std::vector<Case> cases = {
        {"objects: [\n", "t.yaml:2: did not find expected node content"},
        {"a: [1, 2\nb: 3\n", "t.yaml:2: did not find expected ',' or ']'"},
        {"a: b: c\n", "t.yaml:1: mapping values are not allowed"},
        {"a:\n  b: 1\n c: 2\n", "t.yaml:3: did not find expected key"},
        {"a:\n\tb: 1\n", "t.yaml:2: found character that cannot start any token"},
        {"a: 1\nb: \"bad \\q escape\"\n", "t.yaml:2: found unknown escape character"},
        {"a: \"never closed\n", "t.yaml:2: found unexpected end of stream"},
        {"name: A\nchildren: []\nname: B\n", "t.yaml:3: duplicate key 'name'"},
        {"outer:\n  - {x: 1, x: 2}\n", "t.yaml:2: duplicate key 'x'"},
        {"a: &one 1\n", "t.yaml:1: anchors and aliases are not supported"},
        {"a: *one\n", "t.yaml:1: anchors and aliases are not supported"},
        {"? [1, 2]\n: pair\n", "t.yaml:1: a map key must be a plain scalar"},
        {"a: 1\n---\nb: 2\n", "t.yaml:2: a layout holds one document"},
    };
    for (const Case& c : cases) {
        try {
            LayoutNode::Parse(c.yaml, "t.yaml");
            // Reached when Parse does not throw. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "parsed: " << c.yaml;
        } catch (const LayoutError& e) {
            // The expected text is a fragment, which leaves the message free to say more around
            // it.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << e.what() << "\nexpected: " << c.expected;
        }
    }
}

}  // namespace
}  // namespace shrine::test
