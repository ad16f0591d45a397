/*
 * Tests how PrefsUtility turns an int-to-string dictionary into stored text and back. Serialized
 * text is compared byte for byte with reference streams, a saved collection is read after
 * reopening the store, and damaged text must raise PrefsFormatError without being overwritten.
 */
#include "shell/store/PrefsUtility.h"

#include <gtest/gtest.h>

#include "engine/store/Base64.h"
#include "engine/store/Prefs.h"
#include "engine/store/Store.h"
#include "shell/store/PrefsFormatError.h"
#include "tests/engine/store/ReferenceStreams.h"
#include "tests/support/TempDir.h"

using engine::IntStringDictionary;

namespace {

class PrefsUtilityTest : public testing::Test {
  protected:
    void SetUp() override { engine::Store::Open(dir_.Path()); }
    void TearDown() override { engine::Store::Close(); }
    shrine::test::TempDir dir_;
};

TEST_F(PrefsUtilityTest, TextIsTheWholeBufferTheRuntimeWouldLeave) {
    // Each reference stream is paired with the size in bytes of the buffer its serialized form
    // must fill.
    const std::pair<const char*, size_t> cases[] = {{reference::kOneEntry, 2048},
                                                    {reference::kTwoEntries, 2048},
                                                    {reference::kEmptyNeverFilled, 1024}};
    for (auto [stream, capacity] : cases) {
        std::vector<uint8_t> expected = engine::Base64::Decode(stream).value();
        const size_t length = expected.size();
        // The reference holds only the meaningful bytes; the serialized form is expected to carry
        // zeros after them up to the capacity.
        expected.resize(capacity, 0);
        auto dictionary = PrefsUtility::Deserialize(stream);
        ASSERT_TRUE(dictionary.has_value());
        std::string text = PrefsUtility::Serialize(*dictionary);
        EXPECT_EQ(engine::Base64::Decode(text), expected) << length << " bytes";
        EXPECT_EQ(PrefsUtility::Deserialize(text), dictionary);
    }
}

TEST_F(PrefsUtilityTest, ACollectionSurvivesSaveAndReopen) {
    IntStringDictionary chara = PrefsUtility::LoadDict("chara");
    EXPECT_TRUE(chara.Empty());
    // Loading a missing key gives an empty dictionary and must not create the key as a side
    // effect.
    EXPECT_FALSE(engine::Prefs::HasKey("chara"));
    chara.Add(3, "吉あり");
    PrefsUtility::SaveDict("chara", chara);
    engine::Prefs::Save();
    engine::Store::Close();
    engine::Store::Open(dir_.Path());
    EXPECT_EQ(PrefsUtility::LoadDict("chara"), chara);
}

TEST_F(PrefsUtilityTest, AnUnreadableCollectionIsAnErrorNamingTheKeyAndStaysStored) {
    // 1000 is a multiple of four, so the cut falls between Base64 groups and the expected error is
    // the truncated stream, not bad Base64.
    const std::string twoEntriesCut = std::string(reference::kTwoEntries).substr(0, 1000);
    const std::pair<std::string, const char*> cases[] = {
        {"not base64!", "not Base64"},
        {twoEntriesCut, "truncated"},
        {engine::Base64::Encode(std::vector<uint8_t>(64, 0)), "unsupported format version 0.0"},
    };
    for (const auto& [stored, fragment] : cases) {
        engine::Prefs::SetString("chara", stored);
        try {
            PrefsUtility::LoadDict("chara");
            // Reached only when no exception came. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "read " << stored;
        } catch (const PrefsFormatError& e) {
            EXPECT_NE(std::string(e.what()).find("'chara'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
        // The stored text must be unchanged after the failed load, so the player's data is not
        // replaced by an empty collection.
        EXPECT_EQ(engine::Prefs::GetString("chara"), stored);
    }
}

}  // namespace
