// The current result, the grade words, the point counters and the stored collection.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "fortune/FortuneCollection.h"
#include "fortune/OmikujiData.h"
#include "fortune/UserData.h"
#include "shell/store/PrefKeys.h"
#include "shell/store/PrefsUtility.h"
#include "tests/engine/store/StoreFixture.h"

namespace {

using Base::OmikujiData;

using FortuneData = StoreFixture;

// Checks the static fortune result, the stored point counters and the stored collection. The first
// two tests use the plain test macro, since they read only a word lookup and the current result
// held in static fields. The others run on the store fixture: they write through the data classes
// or straight to the preferences, and several call Reopen() before reading, so that a value has to
// have been saved to be seen.
TEST(GradeTable, ExactCodesGiveTheirWordsAndAnythingElseTheResultWord) {
    // Codes match whole and by case: "kichi", "KICHI " with its trailing space, the empty text and
    // the word 吉's own kind of text, 大吉, all fall through to 結果.
    const std::pair<const char*, const char*> cases[] = {
        {"DAIKICHI", "大吉"}, {"KICHI", "吉"},    {"CHUKICHI", "中吉"}, {"SHOKICHI", "小吉"},
        {"SUEKICHI", "末吉"}, {"KYOU", "凶"},     {"DAIKYOU", "大凶"},  {"kichi", "結果"},
        {"", "結果"},         {"KICHI ", "結果"}, {"大吉", "結果"},
    };
    for (auto [code, word] : cases)
        EXPECT_EQ(OmikujiData::GradeText(code), word) << code;
}

TEST(CurrentResult, ADrawReplacesEveryFieldAndLogsIt) {
    engine::LogCapture log;
    OmikujiData::OmikujiData_d(12, "KICHI", "よい日です", 3);
    EXPECT_EQ(OmikujiData::GetId(), 12);
    EXPECT_EQ(OmikujiData::getGrade(), "KICHI");
    EXPECT_EQ(OmikujiData::getDescription(), "よい日です");
    EXPECT_EQ(OmikujiData::getPoint(), 3);
    EXPECT_EQ(OmikujiData::GetGradeText(), "吉");
    EXPECT_TRUE(log.Contains("12"));
    EXPECT_TRUE(log.Contains("よい日です"));
}

TEST_F(FortuneData, PointTotalsAreStoredAsGivenAndSavedAtOnce) {
    EXPECT_EQ(OmikujiData::GetOmikujiPoint(), 0);
    // A negative total shows that nothing clamps the value at zero on its way in or out.
    OmikujiData::SaveData(-5);
    Reopen();
    EXPECT_EQ(OmikujiData::GetOmikujiPoint(), -5);
    EXPECT_EQ(OmikujiData::AllOmikujiPoint, -5);
}

TEST_F(FortuneData, LotteryPointsCountFromAHundred) {
    EXPECT_EQ(Base::UserData::GetLotteryPoint(), 0);
    // 99 and 100 lie on either side of the limit. Below it the usable amount reads 0; from 100 on
    // it is the whole amount, not what exceeds the limit.
    PrefKeys::Write(PrefKeys::lotteryPoint, 99);
    EXPECT_EQ(Base::UserData::GetCanLotteryPoint(), 0);
    PrefKeys::Write(PrefKeys::lotteryPoint, 100);
    EXPECT_EQ(Base::UserData::GetCanLotteryPoint(), 100);
}

TEST_F(FortuneData, TheCollectionKeepsFirstAddsInOrderAndARepeatedIdOnce) {
    Game::FortuneCollection::Add(5, "五");
    Game::FortuneCollection::Add(23, "二十三");
    // Id 5 is already there, so this add is refused: the count stays 2 and the first text, 五,
    // stays too.
    Game::FortuneCollection::Add(5, "another text for five");
    Reopen();
    engine::IntStringDictionary collection = Game::FortuneCollection::Load();
    ASSERT_EQ(collection.Count(), 2u);
    EXPECT_EQ(collection.Entries()[0].key, 5);
    EXPECT_EQ(collection.Entries()[0].value, "五");
    EXPECT_EQ(collection.Entries()[1].key, 23);
    // Two accepted adds give version 2; had the refused one counted, it would be 3.
    EXPECT_EQ(collection.Version(), 2) << "the refused add changes nothing";
}

TEST_F(FortuneData, AnUnreadableCollectionIsKeptAsideNeverSavedOver) {
    engine::Prefs::SetString("chara", "not a collection!");
    // The first backup name is taken beforehand, which forces the next free one, ending in .2, and
    // shows that an older backup is not overwritten.
    engine::Prefs::SetString("chara.unreadable", "an earlier backup");
    engine::Prefs::Save();
    engine::LogCapture log;
    EXPECT_TRUE(Game::FortuneCollection::Load().Empty());
    EXPECT_TRUE(log.Contains("chara.unreadable.2"));
    // This add writes a readable collection under "chara". It must not back up the bad text again,
    // which would show as a key ending in .3.
    Game::FortuneCollection::Add(7, "七");
    Reopen();
    EXPECT_EQ(engine::Prefs::GetString("chara.unreadable"), "an earlier backup");
    EXPECT_EQ(engine::Prefs::GetString("chara.unreadable.2"), "not a collection!");
    ASSERT_EQ(Game::FortuneCollection::Load().Count(), 1u);
    EXPECT_FALSE(engine::Prefs::HasKey("chara.unreadable.3")) << "backed up once only";
}

}  // namespace
