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

namespace shrine::e2e {
namespace {

// The formatter's stream of a Dictionary<Int32, String> filled by adds, written out from the
// published layout rather than through the game's own codec.
class ReferenceStream {
  public:
    explicit ReferenceStream(const std::vector<std::pair<int32_t, std::string>>& entries) {
        const std::string a =
            "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
        const std::string d = "System.Collections.Generic.Dictionary`2[[System.Int32, " + a +
                              "],[System.String, " + a + "]]";
        const std::string c =
            "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, " + a + "]]";
        const std::string k = "System.Collections.Generic.KeyValuePair`2[[System.Int32, " + a +
                              "],[System.String, " + a + "]]";
        const int32_t n = static_cast<int32_t>(entries.size());
        Bytes({0x00});
        Int(1); Int(-1); Int(1); Int(0);
        Bytes({0x04}); Int(1); Text(d); Int(4);
        Text("Version"); Text("Comparer"); Text("HashSize"); Text("KeyValuePairs");
        Bytes({0x00, 0x03, 0x00, 0x03, 0x08}); Text(c); Bytes({0x08}); Text(k + "[]");
        Int(n); Bytes({0x09}); Int(2); Int(HashSize(n)); Bytes({0x09}); Int(3);
        Bytes({0x04}); Int(2); Text(c); Int(0);
        Bytes({0x07}); Int(3); Bytes({0x00}); Int(1); Int(n); Bytes({0x03}); Text(k);
        int32_t id = 4;
        for (int32_t i = 0; i < n; ++i, id += 2) {
            if (i == 0) {
                Bytes({0x04}); Int(-id); Text(k); Int(2); Text("key"); Text("value");
                Bytes({0x00, 0x01, 0x08});
            } else {
                Bytes({0x01}); Int(-id); Int(-4);
            }
            Int(entries[static_cast<size_t>(i)].first);
            Bytes({0x06}); Int(id + 1); Text(entries[static_cast<size_t>(i)].second);
        }
        Bytes({0x0B});
        // The MemoryStream buffer the text is taken from: 256 bytes, doubled as it fills.
        size_t capacity = 256;
        while (capacity < bytes.size())
            capacity *= 2;
        bytes.resize(capacity, 0);
    }

    std::vector<uint8_t> bytes;

  private:
    static int32_t HashSize(int32_t count) {
        const int32_t sizes[][2] = {{3, 3}, {7, 7}, {17, 17}, {37, 37}, {89, 89}};
        for (auto [upTo, size] : sizes) {
            if (count <= upTo)
                return size;
        }
        return 197;
    }
    void Bytes(std::initializer_list<uint8_t> list) {
        bytes.insert(bytes.end(), list);
    }
    void Int(int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    }
    void Text(const std::string& utf8) {
        for (size_t length = utf8.size();; length >>= 7) {
            bytes.push_back(static_cast<uint8_t>((length & 0x7F) | (length > 0x7F ? 0x80 : 0)));
            if (length <= 0x7F)
                break;
        }
        bytes.insert(bytes.end(), utf8.begin(), utf8.end());
    }
};

TEST(ReferenceStream, MatchesThePublishedTwoEntrySample) {
    // {5: "a", 23: "bc"} as the runtime writes it: 1379 bytes.
    const std::string sample =
        "AAEAAAD/////AQAAAAAAAAAEAQAAAOEBU3lzdGVtLkNvbGxlY3Rpb25zLkdlbmVyaWMuRGljdGlvbmFyeWAyW1tT"
        "eXN0ZW0uSW50MzIsIG1zY29ybGliLCBWZXJzaW9uPTQuMC4wLjAsIEN1bHR1cmU9bmV1dHJhbCwgUHVibGljS2V5"
        "VG9rZW49Yjc3YTVjNTYxOTM0ZTA4OV0sW1N5c3RlbS5TdHJpbmcsIG1zY29ybGliLCBWZXJzaW9uPTQuMC4wLjAs"
        "IEN1bHR1cmU9bmV1dHJhbCwgUHVibGljS2V5VG9rZW49Yjc3YTVjNTYxOTM0ZTA4OV1dBAAAAAdWZXJzaW9uCENv"
        "bXBhcmVyCEhhc2hTaXplDUtleVZhbHVlUGFpcnMAAwADCJEBU3lzdGVtLkNvbGxlY3Rpb25zLkdlbmVyaWMuR2Vu"
        "ZXJpY0VxdWFsaXR5Q29tcGFyZXJgMVtbU3lzdGVtLkludDMyLCBtc2NvcmxpYiwgVmVyc2lvbj00LjAuMC4wLCBD"
        "dWx0dXJlPW5ldXRyYWwsIFB1YmxpY0tleVRva2VuPWI3N2E1YzU2MTkzNGUwODldXQjlAVN5c3RlbS5Db2xsZWN0"
        "aW9ucy5HZW5lcmljLktleVZhbHVlUGFpcmAyW1tTeXN0ZW0uSW50MzIsIG1zY29ybGliLCBWZXJzaW9uPTQuMC4w"
        "LjAsIEN1bHR1cmU9bmV1dHJhbCwgUHVibGljS2V5VG9rZW49Yjc3YTVjNTYxOTM0ZTA4OV0sW1N5c3RlbS5TdHJp"
        "bmcsIG1zY29ybGliLCBWZXJzaW9uPTQuMC4wLjAsIEN1bHR1cmU9bmV1dHJhbCwgUHVibGljS2V5VG9rZW49Yjc3"
        "YTVjNTYxOTM0ZTA4OV1dW10CAAAACQIAAAADAAAACQMAAAAEAgAAAJEBU3lzdGVtLkNvbGxlY3Rpb25zLkdlbmVy"
        "aWMuR2VuZXJpY0VxdWFsaXR5Q29tcGFyZXJgMVtbU3lzdGVtLkludDMyLCBtc2NvcmxpYiwgVmVyc2lvbj00LjAu"
        "MC4wLCBDdWx0dXJlPW5ldXRyYWwsIFB1YmxpY0tleVRva2VuPWI3N2E1YzU2MTkzNGUwODldXQAAAAAHAwAAAAAB"
        "AAAAAgAAAAPjAVN5c3RlbS5Db2xsZWN0aW9ucy5HZW5lcmljLktleVZhbHVlUGFpcmAyW1tTeXN0ZW0uSW50MzIs"
        "IG1zY29ybGliLCBWZXJzaW9uPTQuMC4wLjAsIEN1bHR1cmU9bmV1dHJhbCwgUHVibGljS2V5VG9rZW49Yjc3YTVj"
        "NTYxOTM0ZTA4OV0sW1N5c3RlbS5TdHJpbmcsIG1zY29ybGliLCBWZXJzaW9uPTQuMC4wLjAsIEN1bHR1cmU9bmV1"
        "dHJhbCwgUHVibGljS2V5VG9rZW49Yjc3YTVjNTYxOTM0ZTA4OV1dBPz////jAVN5c3RlbS5Db2xsZWN0aW9ucy5H"
        "ZW5lcmljLktleVZhbHVlUGFpcmAyW1tTeXN0ZW0uSW50MzIsIG1zY29ybGliLCBWZXJzaW9uPTQuMC4wLjAsIEN1"
        "bHR1cmU9bmV1dHJhbCwgUHVibGljS2V5VG9rZW49Yjc3YTVjNTYxOTM0ZTA4OV0sW1N5c3RlbS5TdHJpbmcsIG1z"
        "Y29ybGliLCBWZXJzaW9uPTQuMC4wLjAsIEN1bHR1cmU9bmV1dHJhbCwgUHVibGljS2V5VG9rZW49Yjc3YTVjNTYx"
        "OTM0ZTA4OV1dAgAAAANrZXkFdmFsdWUAAQgFAAAABgUAAAABYQH6/////P///xcAAAAGBwAAAAJiYws=";
    std::vector<uint8_t> expected = *engine::Base64::Decode(sample);
    ASSERT_EQ(expected.size(), 1379u);
    ReferenceStream reference({{5, "a"}, {23, "bc"}});
    ASSERT_EQ(reference.bytes.size(), 2048u) << "in the formatter's 2048-byte buffer";
    EXPECT_EQ(std::vector<uint8_t>(reference.bytes.begin(), reference.bytes.begin() + 1379),
              expected);
    EXPECT_EQ(std::count(reference.bytes.begin() + 1379, reference.bytes.end(), 0), 2048 - 1379);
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
    EXPECT_EQ(*stored, ReferenceStream(drawn).bytes);
    EXPECT_EQ(Server().TakeRequests(),
              (Requests{"login/registerLoginToken", "login/createUser", "login/authentication"}))
        << "the daily draw needs no server";
}

}  // namespace
}  // namespace shrine::e2e
