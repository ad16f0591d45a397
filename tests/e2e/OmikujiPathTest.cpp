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
#include "engine/store/SecurePrefs.h"
#include "fortune/FortuneMasterData.h"
#include "fortune/OmikujiData.h"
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

class OmikujiLoop : public E2eTest {
  protected:
    void ToHome(const std::string& name) {
        Start(device_);
        Game().ConsentAs(name);
        Game().Run(1.0f);
        ASSERT_EQ(Game().Scene(), "GameScene");
    }
    // The app closed and started again: a new process holds no current result, and the
    // returning player logs in again.
    void Restart() {
        Start(device_);
        Base::OmikujiData::OmikujiData_d(0, "", "", 0);
        Game().Tap("StartButton");
        Game().Run(0.4f);
        Game().Tap("ConsentButton");
        Game().Run(1.5f);
        ASSERT_EQ(Game().Scene(), "GameScene");
    }
    void Go(const std::string& button, const std::string& scene, float seconds = 1.0f) {
        Game().Tap(button);
        Game().Run(seconds);
        ASSERT_EQ(Game().Scene(), scene);
    }
    // Four taps, the stick and the glow, up to the slip.
    void Reveal() {
        ASSERT_EQ(Game().Scene(), "OmikujiScene");
        for (int i = 0; i < 4; ++i)
            Game().Tap("OmikujiBox");
        Game().Run(3.5f);
        ASSERT_EQ(Game().Scene(), "ResultScene");
    }
    std::vector<int32_t> Collected() {
        std::vector<int32_t> ids;
        const engine::IntStringDictionary collection = PrefsUtility::LoadDict("chara");
        for (const auto& entry : collection.Entries())
            ids.push_back(entry.key);
        return ids;
    }
    void Shot(const std::string& name) {
        std::filesystem::create_directories(SHRINE_E2E_SCREENSHOTS_OMIKUJI);
        Game().App().Screenshot(std::string(SHRINE_E2E_SCREENSHOTS_OMIKUJI) + "/" + name);
    }
    static std::string UniqueName(const std::string& base) {
        static int n = 0;  // names are unique on the one server of a repeated test program
        return base + std::to_string(++n);
    }

    std::filesystem::path device_ = NewDevice();
};

// Coins become tickets on the server; here a granted ticket buys the server-checked draw,
// whose points the prize screen then holds.
TEST_F(OmikujiLoop, ATicketBuysAServerDrawWhosePointsReachThePrizeScreen) {
    const std::string name = UniqueName("引換券の巫女");
    ToHome(name);
    EXPECT_FALSE(Game().Active("TicketDrawButton")) << "no ticket yet";
    Server().Admin({"player", "grant", name, "--tickets", "1"});
    Restart();
    ASSERT_TRUE(Game().Active("TicketDrawButton"));
    Shot("ticket_home.png");
    Server().TakeRequests();

    Go("TicketDrawButton", "OmikujiScene");
    EXPECT_EQ(Server().TakeRequests(), Requests{"fortune/draw/"});
    const int32_t points = engine::SecurePrefs::GetInt("AllOmikujiPoint");
    EXPECT_GE(points, 1);
    EXPECT_EQ(points, Base::OmikujiData::getPoint());
    EXPECT_EQ(engine::SecurePrefs::GetInt("Ticket"), 0);
    const int32_t drawn = Base::OmikujiData::GetId();
    Reveal();
    EXPECT_EQ(Game().TextOf("KekkaPointText"), std::to_string(points) + "おみくじポイント獲得！");
    Shot("ticket_result.png");
    Go("BackButton", "GameScene", 0.8f);
    EXPECT_EQ(Collected(), std::vector<int32_t>{drawn});
    EXPECT_FALSE(Game().Active("TicketDrawButton")) << "the ticket is spent";
    EXPECT_EQ(Game().TextOf("StatusStrip/Point/PointText"), std::to_string(points) + "ポイント");

    Go("PrizeButton", "PrizeScene");
    EXPECT_EQ(engine::SecurePrefs::GetInt("AllOmikujiPoint"), points) << "the server's total";
}

// A refused or failed draw shows its dialog and changes nothing; the ticket stays.
TEST_F(OmikujiLoop, AFailedTicketDrawShowsItsDialogAndKeepsTheTicket) {
    const std::string name = UniqueName("失敗の巫女");
    ToHome(name);
    Server().Admin({"player", "grant", name, "--tickets", "1"});
    Restart();
    const struct {
        std::vector<std::string> fault;
        const char* panel;
        const char* label;
        const char* text;
        const char* close;
    } cases[] = {
        {{"code", "1"},
         "ErrorLog",
         "ErrorLogText",
         "通信エラー\n時間をあけて再度実行してください。",
         "ErrorCloseButton"},
        {{"status", "503"},
         "ErrorLog",
         "ErrorLogText",
         "通信エラー\n時間をあけて再度実行してください。",
         "ErrorCloseButton"},
        {{"code", "2"},
         "ReturnLoginPanel",
         "ReturnText",
         "エラーが発生しました\nログイン画面に戻ります",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault[0] + " " + c.fault[1]);
        std::vector<std::string> fault{"fault", "set", "fortune/draw/"};
        fault.insert(fault.end(), c.fault.begin(), c.fault.end());
        fault.insert(fault.end(), {"--count", "1"});
        Server().Admin(fault);
        Game().Tap("TicketDrawButton");
        Game().Run(0.6f);
        EXPECT_EQ(Game().Scene(), "GameScene");
        EXPECT_TRUE(Game().Active(c.panel));
        EXPECT_EQ(Game().TextOf(c.label), c.text);
        EXPECT_EQ(engine::SecurePrefs::GetInt("Ticket"), 1);
        EXPECT_EQ(engine::SecurePrefs::GetInt("AllOmikujiPoint"), 0);
        EXPECT_EQ(engine::SecurePrefs::GetInt("PendingFortuneId"), 0);
        EXPECT_FALSE(Game().Log().Contains("nobody awaited")) << "the tap ends with its dialog";
        if (c.close) {
            Game().Tap(c.close);
            Game().Run(0.5f);
        }
    }
}

// A watched-ad draw whose app closed during the reveal is revealed on the next start
// instead of a new draw, and a slip shown before the app closed is filed at the next home.
TEST_F(OmikujiLoop, ADrawIsNeverLostToAClosedWindowAndFiledOnlyOnceShown) {
    ToHome(UniqueName("閉じる巫女"));
    Go("ShowOmikujiDrawButton", "OmikujiScene");  // the day's free draw
    const int32_t first = Base::OmikujiData::GetId();
    Reveal();
    EXPECT_EQ(Game().TextOf("KekkaPointText"), "") << "the free draw wins no points";
    Go("BackButton", "GameScene", 0.8f);
    Go("ShowOmikujiDrawButton", "GameScene", 0.4f);
    ASSERT_TRUE(Game().Active("AdDialog"));
    Go("AdOkButton", "OmikujiScene");
    const int32_t watched = Base::OmikujiData::GetId();
    const std::string lastPress = Secure("NowTime");

    Restart();  // closed mid-reveal
    EXPECT_EQ(Collected(), std::vector<int32_t>{first}) << "never shown, so not filed";
    Go("ShowOmikujiDrawButton", "OmikujiScene");
    EXPECT_FALSE(Game().Active("AdDialog")) << "the ad is not offered again";
    EXPECT_EQ(Base::OmikujiData::GetId(), watched);
    EXPECT_EQ(Secure("NowTime"), lastPress) << "no new draw was counted";
    Reveal();
    Shot("revealed_after_restart.png");

    Restart();  // closed on the slip
    EXPECT_EQ(Collected(), (std::vector<int32_t>{first, watched}));
    Go("ShowOmikujiDrawButton", "GameScene", 0.4f);
    EXPECT_TRUE(Game().Active("AdDialog")) << "nothing waits any more: the ad dialog";
}

}  // namespace
}  // namespace shrine::test
