/*
 * Checks the codec that turns a dictionary into the runtime's binary object stream and back.
 * Encoding is compared byte for byte with reference streams, and decoding is also fed hand-built
 * streams with layouts that the encoder does not produce. Damaged, truncated or wrongly typed
 * streams must end in an NrbfError whose text tells what was wrong. Record types, object ids and
 * references are written out by hand here, so a change in one record can affect the ids and
 * offsets used in others.
 */
#include "engine/store/NrbfDictionaryCodec.h"

#include <gtest/gtest.h>

#include "engine/store/Base64.h"
#include "engine/store/NrbfError.h"
#include "tests/engine/store/ReferenceStreams.h"
#include "tests/engine/store/StreamBytes.h"

using engine::IntStringDictionary;
using engine::NrbfDictionaryCodec;
using engine::NrbfError;

namespace {

// Throws if the text is not valid Base64, so a mistyped reference fails loudly instead of giving
// an empty stream.
std::vector<uint8_t> FromBase64(const char* text) {
    return engine::Base64::Decode(text).value();
}

// Adds the entries one by one, so version and bucket count grow as they would in use; the
// constructor would take both as given.
IntStringDictionary Built(std::initializer_list<IntStringDictionary::Entry> entries) {
    IntStringDictionary d;
    for (const auto& e : entries)
        d.Add(e.key, e.value);
    return d;
}

struct ReferenceCase {
    const char* name;
    const char* base64;
    IntStringDictionary dictionary;
};

class ReferenceStreamTest : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceStreamTest, WritesAndReadsTheRuntimesBytes) {
    const ReferenceCase& c = GetParam();
    std::vector<uint8_t> expected = FromBase64(c.base64);
    // Both directions are checked against the same bytes, so an error made alike in writing and
    // reading cannot cancel out.
    EXPECT_EQ(NrbfDictionaryCodec::Encode(c.dictionary), expected);
    EXPECT_EQ(NrbfDictionaryCodec::Decode(expected), c.dictionary);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ReferenceStreamTest,
    testing::Values(
        ReferenceCase{"OneEntry", reference::kOneEntry, Built({{3, "吉あり"}})},
        ReferenceCase{"TwoEntries", reference::kTwoEntries, Built({{5, "a"}, {23, "bc"}})},
        ReferenceCase{"EmptyNeverFilled", reference::kEmptyNeverFilled, IntStringDictionary{}}),
    [](const auto& info) { return info.param.name; });

TEST(NrbfDictionaryCodec, LoadedThenAddedWritesLikeBuiltInOneGo) {
    // With 3, 7 or 17 entries the buckets are full, so the extra Add has to grow them from the
    // stored count; with 1 or 69 there is still room.
    for (int n : {1, 3, 7, 17, 69}) {
        IntStringDictionary built;
        for (int k = 1; k <= n; ++k)
            built.Add(k, "おみくじ" + std::to_string(k));
        IntStringDictionary loaded =
            *NrbfDictionaryCodec::Decode(NrbfDictionaryCodec::Encode(built));
        loaded.Add(n + 1, "追加");
        built.Add(n + 1, "追加");
        EXPECT_EQ(NrbfDictionaryCodec::Encode(loaded), NrbfDictionaryCodec::Encode(built)) << n;
    }
}

TEST(NrbfDictionaryCodec, NullValuesTakeNoIdAndLongTextsUseLongerLengths) {
    // The three values cover a null, a text whose length needs two bytes (300 is over 127), and an
    // empty text, which unlike a null still takes a string record and an id.
    IntStringDictionary d = Built({{-4, std::nullopt}, {7, std::string(300, 'x')}, {8, ""}});
    std::vector<uint8_t> bytes = NrbfDictionaryCodec::Encode(d);
    // The runtime's layout: 1347 + (9 + varint + length) per value, 9 per pair after the
    // first; a null value is its key and one byte.
    EXPECT_EQ(bytes.size(), 1347u + (4 + 1) + (9 + 2 + 300) + (9 + 1 + 0) + 9 * 2);
    // Record type 1 reuses an earlier class layout: own id -5, then -4, the id of the first pair,
    // which carried the layout. Both are little-endian.
    const uint8_t secondPair[] = {0x01, 0xFB, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF};
    // Pair -4 is null-valued: the second pair takes id -5, its string id 6.
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(secondPair), std::end(secondPair));
    ASSERT_NE(at, bytes.end());
    // After the 9 matched bytes come 4 bytes of key, so offset 13 holds the string record type and
    // 14 the low byte of its id.
    EXPECT_EQ(at[13], 0x06);
    EXPECT_EQ(at[14], 6);
    EXPECT_EQ(NrbfDictionaryCodec::Decode(bytes), d);
}

TEST(NrbfDictionaryCodec, EmptyWithBucketsKeepsAnEmptyPairArray) {
    // No entries, version 5 and 3 buckets: a dictionary that was filled and then emptied, as
    // opposed to one with no buckets yet.
    IntStringDictionary emptied({}, 5, 3);
    std::vector<uint8_t> bytes = NrbfDictionaryCodec::Encode(emptied);
    EXPECT_EQ(bytes.size(), 1096u);
    EXPECT_EQ(NrbfDictionaryCodec::Decode(bytes), emptied);
}

constexpr const char* kAssembly2 =
    "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Spells a generic type with two arguments as the stream does: each argument in its own brackets,
// followed by its assembly.
std::string Generic(const char* outer, const char* a, const char* b) {
    return std::string(outer) + "[[" + a + ", " + kAssembly2 + "],[" + b + ", " + kAssembly2 + "]]";
}

// What older runtimes and other writers produce: a library record and class records with
// library ids, positive struct ids, capitalised pair fields, a comparer with a member,
// a shared string, a null value, a forward reference to a later string, bytes after the end.
std::vector<uint8_t> VariantStream(const std::string& dictionaryType, const std::string& pairType) {
    StreamBytes s;
    s.Header();
    s.Byte(12).Int32(2).String(kAssembly2);
    s.Byte(5).Int32(1).String(dictionaryType).Int32(4);
    s.String("Version").String("Comparer").String("HashSize").String("KeyValuePairs");
    // Member kinds first: 0 is a primitive, 4 a class. The details follow in the same order, with
    // 8 for a 32-bit integer and a name plus library id for each class.
    s.Byte(0).Byte(4).Byte(0).Byte(4);
    s.Byte(8).String("System.OrdinalComparer").Int32(2).Byte(8).String(pairType + "[]").Int32(2);
    s.Int32(2);  // library
    // Version 4, a reference to object 2 as comparer, 12 buckets, and a reference to object 3, the
    // pair array. Both objects are only defined further on.
    s.Int32(4).Byte(9).Int32(2).Int32(12).Byte(9).Int32(3);
    // An untyped class record: its member values are records of their own.
    s.Byte(2).Int32(2).String("System.OrdinalComparer").Int32(1).String("_ignoreCase");
    s.Byte(8).Byte(1).Byte(0);
    // A one-dimensional array with id 3 and 4 elements, whose element class is the pair type from
    // library 2.
    s.Byte(7).Int32(3).Byte(0).Int32(1).Int32(4).Byte(4).String(pairType).Int32(2);
    // The first pair spells out the class layout under id 4; the later pairs name that id and give
    // only their values.
    s.Byte(5).Int32(4).String(pairType).Int32(2).String("Key").String("Value");
    s.Byte(0).Byte(2).Byte(8).Int32(2);
    s.Int32(1).Byte(6).Int32(5).String("大吉");
    // Key 2 points back to string 5, so two entries share one text.
    s.Byte(1).Int32(6).Int32(4).Int32(2).Byte(9).Int32(5);
    s.Byte(1).Int32(7).Int32(4).Int32(3).Byte(10);
    // Key -70 refers to string 20 before it is defined, so the reader can resolve it only after
    // reading on.
    s.Byte(1).Int32(8).Int32(4).Int32(-70).Byte(9).Int32(20);
    s.Byte(6).Int32(20).String("後で");
    // Record 11 ends the stream; the two bytes behind it must be ignored.
    s.Byte(11).Byte(0x42).Byte(0xFF);
    return s.bytes;
}

TEST(NrbfDictionaryCodec, ReadsOtherWritersVariants) {
    auto d = NrbfDictionaryCodec::Decode(VariantStream(
        Generic("System.Collections.Generic.Dictionary`2", "System.Int32", "System.String"),
        Generic("System.Collections.Generic.KeyValuePair`2", "System.Int32", "System.String")));
    ASSERT_TRUE(d.has_value());
    // Growth by Add does not lead to 12 buckets, so this count can only match if it was taken from
    // the stream.
    IntStringDictionary expected({{1, "大吉"}, {2, "大吉"}, {3, std::nullopt}, {-70, "後で"}}, 4,
                                 12);
    EXPECT_EQ(*d, expected);
}

TEST(NrbfDictionaryCodec, ReadsANullObjectAsNone) {
    StreamBytes s;
    // Record 10 is a null in place of the root object. The result is an empty optional, not an
    // empty dictionary and not an error.
    s.Header(0).Byte(10).Byte(11);
    EXPECT_EQ(NrbfDictionaryCodec::Decode(s.bytes), std::nullopt);
}

// Passes only if decoding throws an NrbfError containing the fragment. An exception of another
// type is not caught here and fails the test.
void ExpectRejected(const std::vector<uint8_t>& bytes, const std::string& fragment) {
    try {
        NrbfDictionaryCodec::Decode(bytes);
        ADD_FAILURE() << "accepted; expected an error with: " << fragment;
    } catch (const NrbfError& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

TEST(NrbfDictionaryCodec, RejectsEveryTruncation) {
    std::vector<uint8_t> whole = FromBase64(reference::kTwoEntries);
    // Runs from the empty stream to one that lacks just its last byte, so even a missing end
    // record has to be noticed.
    for (size_t n = 0; n < whole.size(); ++n) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));
        EXPECT_THROW(NrbfDictionaryCodec::Decode(cut), NrbfError) << n << " bytes";
    }
}

TEST(NrbfDictionaryCodec, RejectsDamagedStreams) {
    // Offsets in the two-entry stream: comparer reference 0x2AA, first string id 0x547,
    // second key 0x556, second value's length byte 0x55F.
    auto patched = [](size_t offset, std::initializer_list<uint8_t> with) {
        std::vector<uint8_t> b = FromBase64(reference::kTwoEntries);
        std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(offset));
        return b;
    };
    // The stream holds keys 5 and 23; this turns the second into another 5.
    ExpectRejected(patched(0x556, {5}), "key 5 appears more than once");
    ExpectRejected(patched(0x2AA, {42}), "missing object 42");
    ExpectRejected(patched(0x547, {7}), "object id 7 is defined twice");
    ExpectRejected(patched(0x560, {0xFF, 0xFE}), "not UTF-8");
    // Claims 127 bytes of text where the stream has far fewer left.
    ExpectRejected(patched(0x55F, {0x7F}), "truncated");
    ExpectRejected(patched(0, {1}), "does not start with a header");
    // Offset 9 follows the record type and two 4-byte ids, and is the low byte of the major
    // version.
    ExpectRejected(patched(9, {2}), "unsupported format version 2.0");
    ExpectRejected(patched(0x54D, {0x15}), "unexpected record type 21");
    // Record 14 stands for a run of nulls, here 5, but the array of two has only one element left.
    ExpectRejected(patched(0x54D, {0x0E, 5, 0, 0, 0}), "null run past the end");
}

TEST(NrbfDictionaryCodec, RejectsOtherTypes) {
    // Here the dictionary's own type is wrong, with key and value types swapped. The second case
    // has the right dictionary but an array of pairs with 64-bit keys, so the error must come from
    // the array check.
    ExpectRejected(
        VariantStream(
            Generic("System.Collections.Generic.Dictionary`2", "System.String", "System.Int32"),
            Generic("System.Collections.Generic.KeyValuePair`2", "System.Int32", "System.String")),
        "the stream holds System.Collections.Generic.Dictionary`2[[System.String");
    ExpectRejected(
        VariantStream(
            Generic("System.Collections.Generic.Dictionary`2", "System.Int32", "System.String"),
            Generic("System.Collections.Generic.KeyValuePair`2", "System.Int64", "System.String")),
        "array element of type");
    StreamBytes root;
    root.Header().Byte(6).Int32(1).String("chara").Byte(11);
    ExpectRejected(root.bytes, "the root object is not a class");
}

TEST(NrbfDictionaryCodec, RejectsDeepNestingWithoutExhaustingTheStack) {
    StreamBytes s;
    s.Header();
    // Each record is a class with a single member whose value is the next record, so the depth
    // grows by one per turn. The reader must stop at a limit of its own with a normal error.
    for (int i = 0; i < 100000; ++i)
        s.Byte(2).Int32(i + 1).String("N").Int32(1).String("m");
    s.Byte(10).Byte(11);
    ExpectRejected(s.bytes, "nested too deeply");
}

}  // namespace
