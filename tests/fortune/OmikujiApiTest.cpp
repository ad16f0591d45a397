// The home scene's draw: the daily check on "NowTime", the ad dialog and its throttled OK
// button, and the server-checked draw with its failure paths.

#include "fortune/OmikujiApi.h"

#include <gtest/gtest.h>

#include <atomic>

#include "app/RegisterGame.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/core/Clock.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/store/Store.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "fortune/OmikujiData.h"
#include "fortune/PendingFortune.h"
#include "shell/store/PrefKeys.h"
#include "tests/api/ApiCallFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::DateTime;
using Game::OmikujiApi;

// Drives the fortune draw through button presses, with the local time set by the tests and the ad
// outcomes scripted. Each DailyDraw test opens a store in its own directory and loads kHome;
// PressAt() sets the time, clicks and runs frames, and Drew() then tells whether that press took
// the fortune and clears the result for the next one. The stored "NowTime" carries the day check
// from press to press. The last two tests leave that scene out and run Omikuji() on a component of
// its own, checking what a server reply stores.
constexpr float kFrame = 1.0f / 60;

// The DialogCanvas prefab has to be in the scene, because AdDialog and ErrorLog are looked up
// beneath it. The draw button is an object of its own, which the component's field names.
constexpr const char* kHome = R"(
objects:
  - prefab: Prefabs/DialogCanvas
  - name: OmikujiDraw
    components:
      - {type: RewardAdInitializer}
      - {type: Game.OmikujiApi, ShowOmikujiDrawButton: DrawButton}
  - name: DrawButton
    components: [{type: UI.Image}, {type: UI.Button}]
)";

class DailyDraw : public testing::Test {
  protected:
    DailyDraw() {
        // The store and the registered component types come before the scene, whose layout names
        // those types. The clock is also set before any frame runs.
        engine::Store::Open(dir_.Path());
        RegisterGameComponents();
        sdk.Reset();
        engine::Clock::SetLocalNow({2026, 12, 24, 12, 0, 0});
        engine::LayoutLoader::LoadSceneText(kHome, "home.yaml", engine.ActiveScene());
        Run(0.1f);
        api = engine.FindObjectOfType<OmikujiApi>();
        // The current result is static and outlives a test. 0 is outside the ids picked, which
        // start at 1, so a leftover result cannot pass for a draw.
        Base::OmikujiData::id = 0;
    }
    // The SDK, the clock and the store are shared by the whole process, so they are put back for
    // the next test.
    ~DailyDraw() override {
        sdk.Reset();
        engine::Clock::Reset();
        engine::Store::Close();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.4 s is 24 frames, even if the division comes
        // out just below 24 and would be cut to 23.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            // Waiting for the SDK before each frame keeps the frame in which an ad's outcome is
            // seen from depending on timing.
            sdk.WaitIdle();
            engine.Frame(kFrame);
        }
    }
    void PressAt(const DateTime& now) {
        engine::Clock::SetLocalNow(now);
        api->ShowOmikujiDrawButton->Click();
        Run(0.4f);
    }
    bool AdDialogOpen() {
        engine::GameObject* dialog = engine.Find("DialogCanvas")->FindChild("AdDialog");
        // Being active is not enough, since a dialog can be active while still transparent; it
        // counts as open once its alpha is past one half.
        return dialog->ActiveSelf() && dialog->GetComponent<engine::CanvasGroup>()->alpha > 0.5f;
    }
    // The press took the picked fortune as the current result. (Without a fade service the
    // home scene stays, so presses can follow each other: the fortune is then taken as
    // revealed and filed, as the reveal and the result would have it.)
    bool Drew() {
        // Asking also clears the answer: a second call for the same press returns false, as id is
        // then 0. The comparison therefore has to come before the reset.
        bool drew = Base::OmikujiData::GetId() == api->Id;
        Base::OmikujiData::id = 0;
        Game::PendingFortune::MarkShown();
        Game::PendingFortune::FileIfShown();
        return drew;
    }

    // Members are destroyed in reverse order, so the engine goes before the directory that held
    // its store.
    shrine::test::TempDir dir_;
    engine::ads::VideoAdSdk& sdk = engine::ads::VideoAdSdk::Shared();
    engine::Engine engine;
    // Points at a component of the loaded scene, which owns it; null if the search found none.
    OmikujiApi* api = nullptr;
};

TEST_F(DailyDraw, SetUpPicksAFortuneOfTheMasterData) {
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->height, 70);
    EXPECT_GE(api->Id, 1);
    // Ids count from 1, so 70, the height itself, is still a valid pick.
    EXPECT_LE(api->Id, 70);
    EXPECT_FALSE(api->Description.empty());
    EXPECT_EQ(api->Point, 0);
    // The layout text does not set this field, so the button has to have been found among the
    // dialogs.
    ASSERT_TRUE(api->AdOkButton);
    EXPECT_EQ(api->AdOkButton->gameObject().Name(), "AdOkButton");
}

TEST_F(DailyDraw, AFreshInstallDrawsAndStoresThePress) {
    engine::LogCapture log;
    PressAt({2026, 12, 24, 12, 0, 0});
    EXPECT_TRUE(Drew());
    EXPECT_FALSE(AdDialogOpen());
    EXPECT_EQ(PrefKeys::Read(PrefKeys::NowTime), "2026/12/24 12:00:00");
    // The press itself saves, so the day's draw is on record even if the game is closed right
    // after.
    EXPECT_FALSE(engine::Store::Current().HasUnsavedChanges());
    EXPECT_TRUE(log.Contains("保存"));
}

TEST_F(DailyDraw, EachNewDayDrawsAndTheSameDayTogglesTheAdDialog) {
    PressAt({2026, 12, 24, 23, 59, 0});
    EXPECT_TRUE(Drew());
    // Only two minutes after the last press, yet a new date: the check compares calendar days, not
    // 24 hours.
    PressAt({2026, 12, 25, 0, 1, 0});
    EXPECT_TRUE(Drew()) << "after midnight";
    PressAt({2026, 12, 25, 9, 0, 0});
    EXPECT_FALSE(Drew());
    EXPECT_TRUE(AdDialogOpen());
    PressAt({2026, 12, 25, 9, 0, 5});
    EXPECT_FALSE(Drew());
    EXPECT_FALSE(AdDialogOpen()) << "a third press closes it again";
    // The last press only closed the dialog, yet its time was stored as well. The hour is written
    // without a leading zero.
    EXPECT_EQ(PrefKeys::Read(PrefKeys::NowTime), "2026/12/25 9:00:05");
}

TEST_F(DailyDraw, AClockSetBackCountsAsANewDay) {
    // The stored day is 17 days ahead of the press. If only a later date counted as new, there
    // would be no free draw until January 11.
    PrefKeys::Write(PrefKeys::NowTime, "2027/01/10 8:00:00");
    PressAt({2026, 12, 24, 12, 0, 0});
    EXPECT_TRUE(Drew());
}

TEST_F(DailyDraw, AnUnreadableNowTimeGivesTheFreeDrawAndIsWrittenAgain) {
    // Day first and with dots, this text does not parse as a time. The press logs it, draws, and
    // replaces it with a time that the next press can read.
    PrefKeys::Write(PrefKeys::NowTime, "24.12.2026 12:00");
    engine::LogCapture log;
    PressAt({2026, 12, 24, 12, 0, 0});
    EXPECT_TRUE(Drew());
    EXPECT_TRUE(log.Contains("24.12.2026 12:00"));
    EXPECT_EQ(PrefKeys::Read(PrefKeys::NowTime), "2026/12/24 12:00:00");
}

// Counts the ads the SDK was asked to show.
class AdCounter {
  public:
    AdCounter() {
        engine::ads::AdListener listener;
        // The callback holds this object's address, so the destructor has to remove the listener
        // before the object goes.
        listener.startAd = [this](const std::string&) { ++started; };
        id_ = engine::ads::VideoAdSdk::Shared().AddListener(std::move(listener));
    }
    ~AdCounter() { engine::ads::VideoAdSdk::Shared().RemoveListener(id_); }
    std::atomic<int> started{0};

  private:
    engine::ads::VideoAdSdk::ListenerId id_;
};

TEST_F(DailyDraw, TheAdOkButtonTakesOneClickInFiveSecondsAndAWatchedAdDraws) {
    PressAt({2026, 12, 24, 9, 0, 0});
    ASSERT_TRUE(Drew());
    PressAt({2026, 12, 24, 10, 0, 0});
    ASSERT_TRUE(AdDialogOpen());
    AdCounter ads;
    // Each ad is skipped, so the OK button can be pressed again.
    auto pressOk = [&] {
        // The outcome has to be in place before the click that starts the ad. With none scripted,
        // an ad plays to its end, which the last click of this test relies on.
        sdk.ScriptOutcome({engine::ads::AdOutcome::Kind::Skipped});
        api->AdOkButton->Click();
    };
    pressOk();
    Run(3.0f);
    // Three seconds after the first click, this one is swallowed. It starts no ad, so no outcome
    // is scripted for it that a later ad might take.
    api->AdOkButton->Click();
    Run(3.0f);
    sdk.WaitIdle();
    EXPECT_EQ(ads.started, 1) << "3 s after the first";
    // 3 s + 3 s makes 6 s since the click that counted. The swallowed click must not restart the
    // wait, or only 3 s would have passed and this one would fail too.
    pressOk();
    Run(0.5f);
    sdk.WaitIdle();
    EXPECT_EQ(ads.started, 2) << "6 s after the first";
    EXPECT_FALSE(Drew()) << "skipped ads give nothing";

    // With the 0.5 s already run, 5.5 s have passed since the second ad's click, so the button
    // takes clicks again.
    Run(5.0f);
    engine::Clock::SetLocalNow({2026, 12, 24, 10, 30, 0});
    api->AdOkButton->Click();  // finishes
    // The clock moves on before the frame that handles the finished ad, so a stored 10:30 shows
    // the time was taken at the click and not at the reward.
    engine::Clock::SetLocalNow({2026, 12, 24, 11, 0, 0});
    Run(0.1f);
    EXPECT_TRUE(Drew());
    EXPECT_EQ(PrefKeys::Read(PrefKeys::NowTime), "2026/12/24 10:30:00")
        << "the time of the OK press";
    Run(0.4f);
    EXPECT_FALSE(AdDialogOpen()) << "closed for the reveal";
}

TEST_F(DailyDraw, AFailedAdShowsTheErrorDialog) {
    PressAt({2026, 12, 24, 9, 0, 0});
    ASSERT_TRUE(Drew());
    // One second after the free draw it is still the same day, so this press opens the ad dialog
    // instead of drawing.
    PressAt({2026, 12, 24, 9, 0, 1});
    sdk.ScriptOutcome(
        {engine::ads::AdOutcome::Kind::Failed, engine::ads::AdFailure::NetworkServer});
    api->AdOkButton->Click();
    Run(0.5f);
    engine::GameObject* error = engine.Find("DialogCanvas")->FindChild("ErrorLog");
    EXPECT_TRUE(error->ActiveSelf());
    EXPECT_EQ(error->FindChild("Frame/ErrorLogText")->GetComponent<engine::Text>()->text,
              "動画広告の読み込みに失敗しました");
}

TEST(DrawConversions, UnixTimeCountsFromTheEpochWithoutAZone) {
    EXPECT_EQ(OmikujiApi::GetUnixTime({1970, 1, 1, 0, 0, 0}), 0);
    // The fields are taken as they stand: 17594 days of 86400 s, plus 8872 s for 2:27:52, make
    // 1520130472.
    EXPECT_EQ(OmikujiApi::GetUnixTime({2018, 3, 4, 2, 27, 52}), 1520130472);
    EXPECT_EQ(OmikujiApi::GetDateTime(1520130472), (DateTime{2018, 3, 4, 2, 27, 52}));
}

// The server-checked draw against a scripted peer.
TEST_F(ApiCallTest, TheServerCheckedDrawStoresTicketsAndAddsItsPoints) {
    StoreSession("u-1", "lt", "st");
    // The 10 points stored here and the reply's 3 make the 13 expected below, so the draw adds to
    // the total instead of replacing it.
    Base::OmikujiData::SaveData(10);
    server.QueueReply(Reply(R"({"code":0,"args":{"id":12,"grade":"KICHI","description":"良し",
        "point":3,"version":"0.0.0","mainteFlg":false,"ticket":4}})"));
    auto draw = Add<OmikujiApi>().Omikuji(false);
    Finish(draw);
    // A failure is kept in the task rather than thrown here, so it is checked before the results
    // are read.
    ASSERT_FALSE(draw.IsFaulted()) << engine::ErrorMessage(draw.Error());
    EXPECT_EQ(server.LastRequest().path, "/api/fortune/draw/");
    EXPECT_EQ(Base::OmikujiData::GetId(), 12);
    EXPECT_EQ(Base::OmikujiData::getPoint(), 3);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::AllOmikujiPoint), 13);
    EXPECT_EQ(PrefKeys::Read(PrefKeys::Ticket), 4);
    EXPECT_FALSE(Busy());
}

TEST_F(ApiCallTest, AServerCheckedDrawThatFailsShowsItsDialogAndStoresNothing) {
    struct Case {
        const char* reply;
        int status;
        bool returnsToLogin;
        const char* text;
    };
    // The first four replies carry an id, points and tickets that differ from the values expected
    // afterwards, so anything stored despite the failure would show. The first has code 0 and
    // fails on its maintenance flag alone; the last has code 0 too and fails on its HTTP status.
    const Case cases[] = {
        {R"({"code":0,"args":{"id":5,"point":9,"mainteFlg":true,"ticket":7}})", 200, true,
         "メンテナンス中です"},
        {R"({"code":2,"args":{"id":5,"point":9,"ticket":7}})", 200, true,
         "エラーが発生しました\nログイン画面に戻ります"},
        {R"({"code":3,"args":{"id":5,"point":9,"ticket":7}})", 200, false,
         "アプリバージョンが更新されました\nダウンロードしてください"},
        {R"({"code":7,"args":{"id":5,"point":9,"ticket":7}})", 200, false,
         "通信エラー\n時間をあけて再度実行してください。"},
        {R"({"code":0,"args":{}})", 503, false, "通信エラー\n時間をあけて再度実行してください。"},
    };
    for (const Case& c : cases) {
        // Set again in each round, so that finding id 1 afterwards means the failed draw left the
        // earlier result in place.
        Base::OmikujiData::OmikujiData_d(1, "DAIKICHI", "前の結果", 0);
        server.QueueReply(Reply(c.reply, c.status));
        auto draw = Add<OmikujiApi>().Omikuji(false);
        Finish(draw);
        EXPECT_TRUE(draw.IsFaulted()) << c.reply;
        EXPECT_EQ(c.returnsToLogin ? ReturnText() : ErrorText(), c.text) << c.reply;
        EXPECT_EQ(Base::OmikujiData::GetId(), 1) << c.reply;
        EXPECT_EQ(PrefKeys::Read(PrefKeys::Ticket), 0) << c.reply;
        EXPECT_EQ(PrefKeys::Read(PrefKeys::AllOmikujiPoint), 0) << c.reply;
        EXPECT_FALSE(Busy()) << c.reply;
        Run(1.0f);
    }
}

}  // namespace
