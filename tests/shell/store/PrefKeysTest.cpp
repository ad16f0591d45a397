/*
 * Checks the preference catalogue against a store opened in a temporary folder: each listed key's
 * name, its default, and whether it lives in the secure or the plain store. The tables hold the
 * expected values, and CheckEveryRow takes each row through PrefKeys on one side and the raw store
 * on the other. The store is opened for each test and closed after it, so a first read finds
 * nothing saved and gives the default. The last tests cover deletion and two keys with similar
 * names.
 */
#include "shell/store/PrefKeys.h"

#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

namespace {

class PrefKeysTest : public testing::Test {
  protected:
    // The folder is a member, so it exists before the store opens in it and outlasts the close in
    // TearDown.
    void SetUp() override { engine::Store::Open(dir_.Path()); }
    void TearDown() override { engine::Store::Close(); }
    shrine::test::TempDir dir_;
};

// Every key of the catalogue with its exact name and default, written independently of
// the catalogue. Each is read fresh, then written and read back through the raw store it
// belongs in, and found absent from the other one, so a key moved to the wrong store fails.
template <class Key, class Value>
struct Row {
    // Refers to the catalogue's own key instead of a copy, so the key has to outlive the table.
    const Key& key;
    std::string_view name;
    Value defaultValue;
    // Must differ from defaultValue, or the read back could pass without a write, and from the
    // fallbacks "absent" and -1 used by the raw reads.
    Value written;
};

// Flags in this table are texts, not numbers. The Japanese UserName takes text beyond ASCII
// through the round trip too.
const Row<PrefKeys::SecureKey<std::string_view>, std::string_view> kSecureTexts[] = {
    {PrefKeys::UserId, "UserId", "", "u-1"},
    {PrefKeys::RegisterLoginToken, "RegisterLoginToken", "", "login-token"},
    {PrefKeys::SessionToken, "SessionToken", "", "session-token"},
    {PrefKeys::TermFlg, "TermFlg", "", "true"},
    {PrefKeys::UserName, "UserName", "", "みこ"},
    {PrefKeys::access_token, "access_token", "", "access"},
    {PrefKeys::LastScene, "LastScene", "", "ResultScene"},
    {PrefKeys::FirstFlg, "FirstFlg", "", "true"},
    {PrefKeys::TermsFirstFlg, "TermsFirstFlg", "true", "false"},
    {PrefKeys::NowTime, "NowTime", "2018/03/04 2:27:52", "2026/12/25 9:00:00"},
    {PrefKeys::PendingExchangeKey, "PendingExchangeKey", "", "0f3a9c"},
    {PrefKeys::PendingExchangeSince, "PendingExchangeSince", "", "1798000000"},
    {PrefKeys::PendingSignUpKey, "PendingSignUpKey", "", "9b2e"},
    {PrefKeys::PendingSignUpForm, "PendingSignUpForm", "", "loginToken=t&version=1.0.0&name=a"},
};
// Level is the one row here whose default is not 0.
const Row<PrefKeys::SecureKey<int32_t>, int32_t> kSecureNumbers[] = {
    {PrefKeys::user_id, "user_id", 0, 77},
    {PrefKeys::Ticket, "Ticket", 0, 3},
    {PrefKeys::Coin, "Coin", 0, 12},
    {PrefKeys::AllOmikujiPoint, "AllOmikujiPoint", 0, 450},
    {PrefKeys::lotteryPoint, "lotteryPoint", 0, 5},
    {PrefKeys::Level, "Level", 1, 4},
    {PrefKeys::MaxRunPoint, "MaxRunPoint", 0, 812},
    {PrefKeys::totalDrawNum, "totalDrawNum", 0, 9},
    {PrefKeys::PendingExchangeCoin, "PendingExchangeCoin", 0, 7},
};
// 0.25 and 0.5 are exact in binary, so comparing the floats with EXPECT_EQ after the round trip
// does not depend on rounding.
const Row<PrefKeys::PlainKey<float>, float> kPlainFloats[] = {
    {PrefKeys::BGM_VOLUME_KEY, "BGM_VOLUME_KEY", 0.6f, 0.25f},
    {PrefKeys::SE_VOLUME_KEY, "SE_VOLUME_KEY", 1.0f, 0.5f},
};
const Row<PrefKeys::PlainKey<int32_t>, int32_t> kPlainNumbers[] = {
    {PrefKeys::StartUnixTime, "StartUnixTime", 0, 1798000000},
};

// Reads each row fresh, writes it, and reads it back through `raw`, the store it belongs in;
// `inTheOtherStore` must not find it.
template <class Rows, class Raw, class Other>
void CheckEveryRow(const Rows& rows, Raw raw, Other inTheOtherStore) {
    for (const auto& row : rows) {
        // Puts the key's name into a failure message, since every row fails at the same source
        // lines.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.key.name, row.name);
        // Has to come before the write, while the store still lacks the key.
        EXPECT_EQ(PrefKeys::Read(row.key), row.defaultValue);
        PrefKeys::Write(row.key, row.written);
        // Read past the catalogue: a key saved in the wrong store gives the raw reader's fallback
        // here, not the written value.
        EXPECT_EQ(raw(row.name), row.written);
        EXPECT_FALSE(inTheOtherStore(row.name));
    }
}

bool InPlain(std::string_view name) {
    return engine::Prefs::HasKey(name);
}

TEST_F(PrefKeysTest, EverySecureKeyHasItsNameDefaultAndStore) {
    CheckEveryRow(
        kSecureTexts,
        [](std::string_view name) { return engine::SecurePrefs::GetString(name, "absent"); },
        InPlain);
    CheckEveryRow(
        kSecureNumbers, [](std::string_view name) { return engine::SecurePrefs::GetInt(name, -1); },
        InPlain);
}

TEST_F(PrefKeysTest, EveryPlainKeyHasItsNameDefaultAndStore) {
    CheckEveryRow(
        kPlainFloats, [](std::string_view name) { return engine::Prefs::GetFloat(name, -1.0f); },
        [](std::string_view name) {
            // Presence is judged by the fallback: any answer other than "absent" means the secure
            // store has the name.
            return engine::SecurePrefs::GetString(name, "absent") != "absent";
        });
    CheckEveryRow(
        kPlainNumbers, [](std::string_view name) { return engine::Prefs::GetInt(name, -1); },
        [](std::string_view name) { return engine::SecurePrefs::GetInt(name, -1) != -1; });
    // This key holds a collection, which the text and number tables cannot express, so it is
    // checked by hand.
    EXPECT_EQ(PrefKeys::chara.name, "chara");
    EXPECT_TRUE(PrefKeys::Read(PrefKeys::chara).Empty());
    engine::IntStringDictionary drawn;
    drawn.Add(23, "願い事叶う");
    PrefKeys::Write(PrefKeys::chara, drawn);
    EXPECT_FALSE(engine::Prefs::GetString("chara").empty()) << "the collection is plain text";
}

TEST_F(PrefKeysTest, AfterDeleteAllTheAccountReadsAsAFirstStart) {
    PrefKeys::Write(PrefKeys::UserId, "u-1");
    PrefKeys::Write(PrefKeys::RegisterLoginToken, "r");
    PrefKeys::Write(PrefKeys::SessionToken, "s");
    // Level's default is 1, so the check at the end tells a restored default from a plain zero.
    PrefKeys::Write(PrefKeys::Level, 3);
    engine::Prefs::Save();
    // All four keys are secure ones, yet they are deleted through Prefs: the call has to clear the
    // secure store as well.
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
    // Reopening the same folder makes the reads below depend on what was saved, not on what was in
    // memory. TearDown closes this second opening.
    engine::Store::Close();
    engine::Store::Open(dir_.Path());
    EXPECT_EQ(PrefKeys::Read(PrefKeys::UserId), "");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::RegisterLoginToken), "");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::SessionToken), "");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::Level), 1);
}

TEST_F(PrefKeysTest, UserIdAndUser_idAreIndependent) {
    PrefKeys::Write(PrefKeys::UserId, "abc");
    // Read before user_id is written: a shared entry would already show up here. The two reads at
    // the end check the opposite direction.
    EXPECT_EQ(PrefKeys::Read(PrefKeys::user_id), 0);
    PrefKeys::Write(PrefKeys::user_id, 77);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::UserId), "abc");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::user_id), 77);
}

}  // namespace
