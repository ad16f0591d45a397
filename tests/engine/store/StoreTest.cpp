/*
 * Exercises plain and secure preferences on top of the one store that is open at a time. Writes
 * can be read back at once, and the tests that check persistence then close and reopen the same
 * folder, so their later asserts see what reached the disk and not what was held in memory. Most
 * cases take an open store from the fixture. The last two start with none, because they check how
 * opening itself fails and what state that leaves behind.
 */
#include "engine/store/Store.h"

#include <gtest/gtest.h>

#include "StoreFixture.h"

#include <fstream>

#include "engine/core/Resources.h"
#include "engine/store/Prefs.h"
#include "engine/store/SecurePrefs.h"
#include "engine/store/StoreError.h"
#include "tests/support/TempDir.h"

using engine::Prefs;
using engine::SecurePrefs;
using engine::Store;

namespace {

using StoreTest = StoreFixture;

TEST_F(StoreTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_FALSE(Prefs::HasKey("BGM_VOLUME_KEY"));
    EXPECT_EQ(Prefs::GetFloat("BGM_VOLUME_KEY", 0.6f), 0.6f);
    EXPECT_EQ(Prefs::GetInt("StartUnixTime"), 0);
    EXPECT_EQ(Prefs::GetString("chara"), "");
    EXPECT_EQ(SecurePrefs::GetInt("Level", 1), 1);
    EXPECT_EQ(SecurePrefs::GetString("NowTime", "2018/03/04 2:27:52"), "2018/03/04 2:27:52");
}

TEST_F(StoreTest, SavedValuesSurviveAReopenExactly) {
    // The smallest 32-bit int is written as a sum because 2147483648 alone does not fit in an int
    // before the minus applies.
    Prefs::SetInt("StartUnixTime", -2147483647 - 1);
    Prefs::SetFloat("BGM_VOLUME_KEY", 0.1f);
    // The length is given because a plain C string would end at the null byte. The 7 bytes are 吉
    // (3), the null (1) and あ (3).
    Prefs::SetString("chara", std::string("吉\0あり", 7));
    SecurePrefs::SetString("UserId", "u-01");
    SecurePrefs::SetInt("Ticket", 12);
    Prefs::Save();
    Reopen();
    EXPECT_EQ(Prefs::GetInt("StartUnixTime"), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetFloat("BGM_VOLUME_KEY"), 0.1f);
    EXPECT_EQ(Prefs::GetString("chara"), std::string("吉\0あり", 7));
    EXPECT_EQ(SecurePrefs::GetString("UserId"), "u-01");
    EXPECT_EQ(SecurePrefs::GetInt("Ticket"), 12);
}

TEST_F(StoreTest, AValueOfAnotherTypeReadsAsTheDefault) {
    Prefs::SetString("SE_VOLUME_KEY", "loud");
    EXPECT_TRUE(Prefs::HasKey("SE_VOLUME_KEY"));
    EXPECT_EQ(Prefs::GetFloat("SE_VOLUME_KEY", 1.0f), 1.0f);
    SecurePrefs::SetString("Coin", "7");
    EXPECT_EQ(SecurePrefs::GetInt("Coin", 3), 3);
    // Setting a float over the string replaces the value's type too, so the string read below
    // falls back to its default.
    Prefs::SetFloat("SE_VOLUME_KEY", 0.5f);
    EXPECT_EQ(Prefs::GetString("SE_VOLUME_KEY", "none"), "none");
}

TEST_F(StoreTest, KeysAreCaseSensitiveAndTheTwoStoresIndependent) {
    SecurePrefs::SetString("UserId", "abc");
    SecurePrefs::SetInt("user_id", 42);
    Prefs::SetString("userid", "plain");
    Prefs::Save();
    Reopen();
    EXPECT_EQ(SecurePrefs::GetString("UserId"), "abc");
    EXPECT_EQ(SecurePrefs::GetInt("user_id"), 42);
    EXPECT_EQ(SecurePrefs::GetString("userid"), "");
    EXPECT_FALSE(Prefs::HasKey("UserId"));
    EXPECT_EQ(Prefs::GetString("userid"), "plain");
    // Overwriting one key must leave the key that differs from it in case and underscore
    // untouched.
    SecurePrefs::SetInt("user_id", 0);
    EXPECT_EQ(SecurePrefs::GetString("UserId"), "abc");
}

TEST_F(StoreTest, DeleteAllClearsBothStoresOnceSaved) {
    SecurePrefs::SetString("SessionToken", "s");
    SecurePrefs::SetString("RegisterLoginToken", "r");
    Prefs::SetFloat("BGM_VOLUME_KEY", 0.2f);
    Prefs::Save();
    // The wipe shows in reads straight away; the save and reopen below check that the values
    // committed earlier are gone from disk as well.
    Prefs::DeleteAll();
    EXPECT_EQ(SecurePrefs::GetString("SessionToken"), "");
    EXPECT_FALSE(Prefs::HasKey("BGM_VOLUME_KEY"));
    SecurePrefs::SetInt("Coin", 5);  // written after the wipe: kept
    Prefs::Save();
    Reopen();
    EXPECT_EQ(SecurePrefs::GetString("SessionToken"), "");
    EXPECT_EQ(SecurePrefs::GetString("RegisterLoginToken"), "");
    EXPECT_FALSE(Prefs::HasKey("BGM_VOLUME_KEY"));
    EXPECT_EQ(SecurePrefs::GetInt("Coin"), 5);
}

TEST_F(StoreTest, UnsavedChangesAreSavedByANormalQuitOnly) {
    Prefs::SetInt("StartUnixTime", 99);
    {
        // A second connection sees only what was committed.
        Store other(dir_.Path() / "elsewhere");
        EXPECT_EQ(other.Find(engine::PrefSpace::Plain, "StartUnixTime"), nullptr);
    }
    // Prefs::Save was not called, so 99 can survive the reopen only if Close writes pending
    // changes itself.
    Store::Close();  // the quit
    Store::Open(dir_.Path());
    EXPECT_EQ(Prefs::GetInt("StartUnixTime"), 99);
    EXPECT_FALSE(Store::Current().HasUnsavedChanges());
}

TEST(StoreOpen, ADamagedFileIsReportedWithItsPathAndLeftAlone) {
    shrine::test::TempDir dir;
    const auto file = dir.Path() / Store::kFileName;
    const std::string garbage(4096, 'x');
    // The temporary stream is destroyed at the end of this statement, so the bytes are flushed
    // before the store opens the file.
    std::ofstream(file, std::ios::binary) << garbage;
    try {
        Store::Open(dir.Path());
        FAIL() << "opened a damaged store";
    } catch (const engine::StoreError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("file is not a database"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(Store::IsOpen());
    EXPECT_EQ(engine::Resources::ReadFile(file), garbage);
}

TEST(StoreOpen, AFolderThatCannotBeMadeIsReported) {
    shrine::test::TempDir dir;
    // A regular file stands where a parent folder is needed, so the path below it cannot be
    // created.
    std::ofstream(dir.Path() / "file") << "x";
    EXPECT_THROW(Store::Open(dir.Path() / "file" / "data"), engine::StoreError);
    // The failed open leaves no store behind, and reading a preference then throws instead of
    // returning a default.
    EXPECT_THROW(Prefs::GetInt("Level"), std::logic_error);
}

}  // namespace
