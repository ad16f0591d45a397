/*
 * Checks how comma-separated text becomes fortunes. Parse splits the text into rows of string
 * fields and refuses a row with too few of them; Take then converts one row by its index. A bad id
 * therefore passes Parse and fails only when its row is taken. Load gets its text through the
 * resource roots, which one test swaps for a while.
 */
#include "fortune/FortuneMasterData.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Resources.h"

namespace {

using Game::FortuneDataError;
using Game::FortuneMasterData;

TEST(FortuneMasterData, ASixFieldRowGivesItsIdGradeAndMessage) {
    auto rows = FortuneMasterData::Parse("12,KICHI,よい知らせ,赤,東,鈴");
    ASSERT_EQ(rows.size(), 1u);
    Game::Fortune fortune = FortuneMasterData::Take(rows, 0);
    EXPECT_EQ(fortune.id, 12);
    EXPECT_EQ(fortune.grade, "KICHI");
    EXPECT_EQ(fortune.description, "よい知らせ");
}

TEST(FortuneMasterData, EveryLineEndSplitsRowsAndOneFinalEndAddsNone) {
    // Covers all three line ends; only the first text lacks an end after its last row, and the
    // count must still be two for each.
    const char* texts[] = {"1,a,x,,,\n2,b,y,,,", "1,a,x,,,\r\n2,b,y,,,\r\n", "1,a,x,,,\r2,b,y,,,\r",
                           "1,a,x,,,\n2,b,y,,,\n"};
    for (const char* text : texts) {
        auto rows = FortuneMasterData::Parse(text);
        ASSERT_EQ(rows.size(), 2u) << text;
        EXPECT_EQ(rows[1][0], "2");
        EXPECT_EQ(rows[1][5], "") << "empty fields are kept";
    }
}

TEST(FortuneMasterData, ACommaCutsTheMessageAndTheRestIsIgnored) {
    // The message is the third field and there is no quoting here, so its comma pushes the rest
    // into the fourth. The row grows to seven fields, which Parse accepts.
    auto rows = FortuneMasterData::Parse("3,KYOU,前半,後半,a,b,c");
    EXPECT_EQ(FortuneMasterData::Take(rows, 0).description, "前半");
    EXPECT_EQ(rows[0].size(), 7u);
}

TEST(FortuneMasterData, MalformedTextStopsTheReading) {
    // A trailing empty line is a row of one empty field.
    EXPECT_THROW(FortuneMasterData::Parse("1,a,x,,,\n\n"), FortuneDataError);
    // Four commas make five fields, one short of the six a row needs.
    EXPECT_THROW(FortuneMasterData::Parse("1,a,x,,"), FortuneDataError);
    // Each row has six fields, so Parse takes them all. In Take, the spaces around 7 are ignored,
    // while 2147483648 is one above the largest signed 32-bit number.
    auto rows = FortuneMasterData::Parse("x1,a,x,,,\n 7 ,a,x,,,\n2147483648,a,x,,,");
    EXPECT_THROW(FortuneMasterData::Take(rows, 0), FortuneDataError);
    EXPECT_EQ(FortuneMasterData::Take(rows, 1).id, 7);
    EXPECT_THROW(FortuneMasterData::Take(rows, 2), FortuneDataError) << "beyond 32 bits";
    EXPECT_THROW(FortuneMasterData::Take(rows, 3), FortuneDataError) << "no such row";
    EXPECT_THROW(FortuneMasterData::Take(rows, -1), FortuneDataError);
    EXPECT_TRUE(FortuneMasterData::Parse("").empty());
}

TEST(FortuneMasterData, TheShippedDataHasSeventyFortunesInTheirGradeBands) {
    auto rows = FortuneMasterData::Load();
    ASSERT_GE(rows.size(), 70u);
    const char* bands[] = {"DAIKICHI", "KICHI", "CHUKICHI", "SHOKICHI",
                           "SUEKICHI", "KYOU",  "DAIKYOU"};
    for (int k = 0; k < FortuneMasterData::kDrawableRows; ++k) {
        Game::Fortune fortune = FortuneMasterData::Take(rows, k);
        EXPECT_EQ(fortune.id, k + 1);
        // Ten rows share a grade: rows 0 to 9 give index 0, and row 69 gives 6, the last entry.
        // More than 70 drawable rows would read past the end of bands.
        EXPECT_EQ(fortune.grade, bands[k / 10]) << "row " << k;
        EXPECT_FALSE(fortune.description.empty());
    }
}

TEST(FortuneMasterData, AMissingResourceIsAnError) {
    auto saved = engine::Resources::Roots();
    engine::Resources::SetRoots({"/nonexistent-shrine-assets"});
    EXPECT_THROW(FortuneMasterData::Load(), FortuneDataError);
    // The roots are shared by the whole process, so later tests would find no resources without
    // this. The check above is an EXPECT, which lets the test reach this line even when it fails.
    engine::Resources::SetRoots(saved);
}

}  // namespace
