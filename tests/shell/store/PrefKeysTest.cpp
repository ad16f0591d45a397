#include "shell/store/PrefKeys.h"

#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

namespace {

class PrefKeysTest : public testing::Test {
  protected:
    void SetUp() override { engine::Store::Open(dir_.Path()); }
    void TearDown() override { engine::Store::Close(); }
    TempDir dir_;
};

TEST_F(PrefKeysTest, AFreshInstallReadsTheCatalogueDefaults) {
    EXPECT_EQ(PrefKeys::Read(PrefKeys::Level), 1);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::NowTime), "2018/03/04 2:27:52");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::TermsFirstFlg), "true");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::BGM_VOLUME_KEY), 0.6f);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::SE_VOLUME_KEY), 1.0f);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::UserId), "");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::Ticket), 0);
    EXPECT_TRUE(PrefKeys::Read(PrefKeys::chara).Empty());
}

TEST_F(PrefKeysTest, AfterDeleteAllTheAccountReadsAsAFirstStart) {
    PrefKeys::Write(PrefKeys::UserId, "u-1");
    PrefKeys::Write(PrefKeys::RegisterLoginToken, "r");
    PrefKeys::Write(PrefKeys::SessionToken, "s");
    PrefKeys::Write(PrefKeys::Level, 3);
    engine::Prefs::Save();
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
    engine::Store::Close();
    engine::Store::Open(dir_.Path());
    EXPECT_EQ(PrefKeys::Read(PrefKeys::UserId), "");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::RegisterLoginToken), "");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::SessionToken), "");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::Level), 1);
}

TEST_F(PrefKeysTest, UserIdAndUser_idAreIndependent) {
    PrefKeys::Write(PrefKeys::UserId, "abc");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::user_id), 0);
    PrefKeys::Write(PrefKeys::user_id, 77);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::UserId), "abc");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::user_id), 77);
}

}  // namespace
