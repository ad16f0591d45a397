// The daily omikuji end to end: a new player's free draw, the reveal, the result, a second
// draw through a watched ad, and the collection, whose stored bytes must be exactly what the
// runtime's binary formatter writes for the same dictionary.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/store/Base64.h"
#include "engine/store/Prefs.h"
#include "fortune/FortuneMasterData.h"
#include "shell/store/PrefsUtility.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/engine/store/ReferenceStreams.h"
#include "tests/engine/store/StreamBytes.h"

namespace shrine::test {
namespace {

// The formatter's buffer for a Dictionary<Int32, String> filled by adds, written out from the
// published layout rather than through the game's own codec: the stream, then zeros up to
// the MemoryStream's capacity.
std::vector<uint8_t> FormatterBuffer(const std::vector<std::pair<int32_t, std::string>>& entries) {
    const std::string a =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const std::string d = "System.Collections.Generic.Dictionary`2[[System.Int32, " + a +
                          "],[System.String, " + a + "]]";
    const std::string c =
        "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, " + a + "]]";
    const std::string k = "System.Collections.Generic.KeyValuePair`2[[System.Int32, " + a +
                          "],[System.String, " + a + "]]";
    const auto n = static_cast<int32_t>(entries.size());
    const int32_t hashSize = n <= 3 ? 3 : n <= 7 ? 7 : n <= 17 ? 17 : n <= 37 ? 37 : 89;
    StreamBytes s;
    s.Header();
    s.Byte(0x04).Int32(1).String(d).Int32(4);
    s.String("Version").String("Comparer").String("HashSize").String("KeyValuePairs");
    s.Byte(0x00).Byte(0x03).Byte(0x00).Byte(0x03).Byte(0x08).String(c).Byte(0x08).String(k + "[]");
    s.Int32(n).Byte(0x09).Int32(2).Int32(hashSize).Byte(0x09).Int32(3);
    s.Byte(0x04).Int32(2).String(c).Int32(0);
    s.Byte(0x07).Int32(3).Byte(0x00).Int32(1).Int32(n).Byte(0x03).String(k);
    for (int32_t i = 0, id = 4; i < n; ++i, id += 2) {
        if (i == 0) {
            s.Byte(0x04).Int32(-id).String(k).Int32(2).String("key").String("value");
            s.Byte(0x00).Byte(0x01).Byte(0x08);
        } else {
            s.Byte(0x01).Int32(-id).Int32(-4);
        }
        const auto& [key, value] = entries[static_cast<size_t>(i)];
        s.Int32(key).Byte(0x06).Int32(id + 1).String(value);
    }
    s.Byte(0x0B);
    size_t capacity = 256;
    while (capacity < s.bytes.size())
        capacity *= 2;
    s.bytes.resize(capacity, 0);
    return s.bytes;
}

TEST(FormatterBuffer, MatchesThePublishedTwoEntrySample) {
    const std::vector<uint8_t> sample = *engine::Base64::Decode(reference::kTwoEntries);
    ASSERT_EQ(sample.size(), 1379u);
    const std::vector<uint8_t> buffer = FormatterBuffer({{5, "a"}, {23, "bc"}});
    ASSERT_EQ(buffer.size(), 2048u) << "in the formatter's 2048-byte buffer";
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 1379), sample);
    EXPECT_EQ(std::count(buffer.begin() + 1379, buffer.end(), 0), 2048 - 1379);
}

using OmikujiPath = E2eTest;

TEST_F(OmikujiPath, ANewPlayerDrawsTwiceOnTheFirstDayAndCollectsBoth) {
    Start(NewDevice());
    // Two different picks for the two draws of this run.
    engine::Random::Seed(20261224);
    EXPECT_EQ(Game().RunScript(std::filesystem::path(SHRINE_E2E_DIR) / "scripts/omikuji_path.yaml",
                               SHRINE_E2E_SCREENSHOTS_OMIKUJI),
              0);

    const engine::IntStringDictionary collection = PrefsUtility::LoadDict("chara");
    ASSERT_EQ(collection.Count(), 2u);
    auto rows = Game::FortuneMasterData::Load();
    std::vector<std::pair<int32_t, std::string>> drawn;
    for (const auto& entry : collection.Entries()) {
        const Game::Fortune fortune = Game::FortuneMasterData::Take(rows, entry.key - 1);
        drawn.emplace_back(entry.key, fortune.description);
    }
    const auto stored = engine::Base64::Decode(engine::Prefs::GetString("chara"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, FormatterBuffer(drawn));
    EXPECT_EQ(Server().TakeRequests(),
              (Requests{"login/registerLoginToken", "login/createUser", "login/authentication"}))
        << "the daily draw needs no server";
}

}  // namespace
}  // namespace shrine::test
