/*
 * Checks the protected preferences, whose names and values are sealed in the store's SQLite file
 * with a key kept in a separate file. Tests write through SecurePrefs, close the store, inspect or
 * alter the files on disk, then open it again and see what can still be read. The store has to be
 * closed before its files are touched, and log capture has to start before the step whose message
 * is expected.
 */
#include "engine/store/SecurePrefs.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include "StoreFixture.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/Prefs.h"
#include "engine/store/Store.h"
#include "engine/store/StoreError.h"
#include "tests/support/TempDir.h"

using engine::SecurePrefs;
using engine::Store;

namespace {

// The sealed rows of a closed store file, read and written as someone editing it would.
class SealedRows {
  public:
    // Loads the protected rows, which are those in space 1. They are sorted by sealed key, so the
    // order says nothing about which preference a row belongs to.
    explicit SealedRows(const std::filesystem::path& dir) {
        sqlite3_open((dir / Store::kFileName).c_str(), &db_);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs WHERE space = 1 ORDER BY key", -1, &s,
                           nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Copies key and value at once, because SQLite's pointers hold only until the next
            // step. The value is copied by its byte count, since sealed bytes may include zeros.
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                              std::string(static_cast<const char*>(sqlite3_column_blob(s, 1)),
                                          sqlite3_column_bytes(s, 1)));
        }
        sqlite3_finalize(s);
    }
    ~SealedRows() { sqlite3_close(db_); }
    // Replaces only the value and leaves the row's sealed key as it was.
    void Write(const std::string& key, const std::string& blob) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "UPDATE prefs SET value = ? WHERE space = 1 AND key = ?", -1, &s,
                           nullptr);
        sqlite3_bind_blob(s, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
    }
    std::vector<std::pair<std::string, std::string>> rows;

  private:
    sqlite3* db_ = nullptr;
};

using SecurePrefsTest = StoreFixture;

TEST_F(SecurePrefsTest, NamesAndValuesAreNotInThePlainFile) {
    SecurePrefs::SetString("SessionToken", "token-7f3a9c");
    SecurePrefs::SetInt("AllOmikujiPoint", 123456);
    Store::Close();  // checkpoints the journal into the main file
    std::string file = engine::Resources::ReadFile(dir_.Path() / Store::kFileName);
    ASSERT_FALSE(file.empty());
    for (const char* secret : {"SessionToken", "token-7f3a9c", "AllOmikujiPoint", "123456"}) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    }
    // 123456 is 0x0001E240, so its bytes from the lowest up are 40 E2 01 00. The number must not
    // show in binary form any more than as digits.
    const char int32[] = {0x40, static_cast<char>(0xE2), 0x01, 0x00};  // 123456 little-endian
    EXPECT_EQ(file.find(std::string(int32, 4)), std::string::npos);
    Store::Open(dir_.Path());
    EXPECT_EQ(SecurePrefs::GetString("SessionToken"), "token-7f3a9c");
    EXPECT_EQ(SecurePrefs::GetInt("AllOmikujiPoint"), 123456);
}

TEST_F(SecurePrefsTest, ATamperedOrMovedValueReadsAsAbsentAndIsLogged) {
    SecurePrefs::SetInt("Coin", 5);
    SecurePrefs::SetInt("Ticket", 900);
    SecurePrefs::SetString("LastScene", "GameScene");
    SecurePrefs::Save();
    Store::Close();
    {
        // Flip a ciphertext bit of one entry; copy another entry's sealed bytes under a third.
        SealedRows sealed(dir_.Path());
        ASSERT_EQ(sealed.rows.size(), 3u);
        std::string flipped = sealed.rows[0].second;
        flipped[30] ^= 1;
        sealed.Write(sealed.rows[0].first, flipped);
        // Row 2 now holds bytes validly sealed for row 1. They must fail too, which shows that a
        // value is bound to its key; row 1 itself stays intact.
        sealed.Write(sealed.rows[2].first, sealed.rows[1].second);
    }
    Store::Open(dir_.Path());
    engine::LogCapture log;
    // Which name sits in which row is unknown, so the test counts readable entries instead of
    // naming one. The defaults differ from the stored values, so a failed read adds 0.
    int readable = 0;
    readable += SecurePrefs::GetInt("Coin", -1) == 5;
    readable += SecurePrefs::GetInt("Ticket", -1) == 900;
    readable += SecurePrefs::GetString("LastScene", "none") == "GameScene";
    EXPECT_EQ(readable, 1) << "exactly the untouched entry reads back";
    EXPECT_EQ(log.Count("failed authentication"), 2u) << log.Joined();
    EXPECT_FALSE(log.Contains("900")) << "values never reach the log";
    // A fresh write replaces the damaged entry.
    SecurePrefs::SetInt("Coin", 6);
    EXPECT_EQ(SecurePrefs::GetInt("Coin"), 6);
}

TEST_F(SecurePrefsTest, TheKeyFileIsOwnerOnlyAndKeptAcrossOpens) {
    SecurePrefs::SetString("UserId", "u");
    Reopen();
    struct stat st {};
    ASSERT_EQ(stat((dir_.Path() / Store::kKeyFileName).c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(SecurePrefs::GetString("UserId"), "u");
}

TEST_F(SecurePrefsTest, ALostKeyLosesOnlyProtectedValuesAndSaysSo) {
    SecurePrefs::SetString("UserId", "u");
    engine::Prefs::SetInt("StartUnixTime", 7);
    Store::Close();
    std::filesystem::remove(dir_.Path() / Store::kKeyFileName);
    // The missing key is reported while the store opens, so capture starts first.
    engine::LogCapture log;
    Store::Open(dir_.Path());
    EXPECT_TRUE(log.Contains("was missing")) << log.Joined();
    EXPECT_EQ(SecurePrefs::GetString("UserId"), "");
    // Ordinary preferences are not sealed, so they survive the loss of the key.
    EXPECT_EQ(engine::Prefs::GetInt("StartUnixTime"), 7);
}

// Uses no fixture, because the damaged key file has to be in place before the store is first
// opened.
TEST(SecureKeyFile, ADamagedKeyIsReportedNotReplaced) {
    shrine::test::TempDir dir;
    std::ofstream(dir.Path() / Store::kKeyFileName) << "short";
    EXPECT_THROW(Store::Open(dir.Path()), engine::StoreError);
    // The file must be left untouched: writing a new key over it would make the existing protected
    // values unreadable for good.
    EXPECT_EQ(engine::Resources::ReadFile(dir.Path() / Store::kKeyFileName), "short");
}

}  // namespace
