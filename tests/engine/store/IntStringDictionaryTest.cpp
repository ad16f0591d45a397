/*
 * Checks that the dictionary keeps the same bookkeeping as the runtime's: bucket count, version
 * and refusal of duplicate keys. Dictionaries are either filled by Add or constructed from entries
 * with a stored version and bucket count, and both ways must agree afterwards.
 */
#include "engine/store/IntStringDictionary.h"

#include <gtest/gtest.h>

using engine::IntStringDictionary;

namespace {

TEST(IntStringDictionary, BucketCountGrowsLikeTheRuntimes) {
    // After N adds to a new dictionary: the runtime's bucket counts.
    const std::pair<int, int32_t> expected[] = {
        {1, 3},   {3, 3},   {4, 7},   {7, 7},    {8, 17},    {17, 17},   {18, 37},    {37, 37},
        {38, 89}, {70, 89}, {89, 89}, {90, 197}, {198, 431}, {432, 919}, {920, 1931}, {1932, 4049}};
    IntStringDictionary d;
    EXPECT_EQ(d.HashSize(), 0);
    int added = 0;
    // Most counts sit at a growth step: 3 entries still fit 3 buckets, the 4th forces 7.
    for (auto [count, hashSize] : expected) {
        while (added < count)
            d.Add(added++, "v");
        EXPECT_EQ(d.HashSize(), hashSize) << "after " << count << " adds";
        EXPECT_EQ(d.Version(), count);
    }
}

TEST(IntStringDictionary, AddOfAPresentKeyChangesNothing) {
    IntStringDictionary d;
    ASSERT_TRUE(d.Add(12, "吉"));
    IntStringDictionary before = d;
    EXPECT_FALSE(d.Add(12, "凶"));
    EXPECT_EQ(d, before);
    // The first star follows the pointer, the second opens the optional value.
    EXPECT_EQ(**d.Find(12), "吉");
    EXPECT_EQ(d.Find(13), nullptr);
}

TEST(IntStringDictionary, ALoadedDictionaryGrowsFromItsStoredSize) {
    IntStringDictionary loaded({{1, "a"}, {2, "b"}, {3, "c"}}, 3, 3);
    loaded.Add(4, "d");
    IntStringDictionary built;
    for (int k = 1; k <= 4; ++k)
        built.Add(k, std::string(1, static_cast<char>('a' + k - 1)));
    EXPECT_EQ(loaded, built);
    EXPECT_EQ(loaded.HashSize(), 7);
    // A repeated key is an error when loading, while Add merely returns false.
    EXPECT_THROW(IntStringDictionary({{1, "a"}, {1, "b"}}, 2, 3), std::invalid_argument);
}

}  // namespace
