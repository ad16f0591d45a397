// The coin game in its real scene: the timer from the start button to the end of play,
// scoring coins in the offertory box, the coin supply, the ad request and the retry panel.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CoinGameFixture.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/core/Device.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "fortune/OmikujiData.h"
#include "shell/FadeManager.h"
#include "shell/store/PrefKeys.h"

namespace {

using CoinGame = CoinGameFixture;
using Texts = std::vector<std::string>;

TEST_F(CoinGame, TheCountdownThenTenSecondsOfPlayThenTheEnd) {
    EXPECT_EQ(TextOf("TimeText"), "残り時間:10");
    EXPECT_EQ(TextOf("TimerPanel/text"),
              "10ポイント獲得で\nおみくじを引くチャンス！\n\nスワイプして<color=red>お金だけ</"
              "color>を\n賽銭箱に入れよう！");
    EXPECT_TRUE(Active("TimerPanel"));
    EXPECT_EQ(CurrentCoin(), nullptr);

    // A second click in the same moment starts nothing more; the button is gone after it.
    const engine::Vector2 start = App().ScreenPointOf(Object("button_start"));
    for (int click = 0; click < 2; ++click) {
        engine::Input::Post({engine::PointerAction::Down, start});
        engine::Input::Post({engine::PointerAction::Up, start});
    }
    EXPECT_EQ(TextChanges("TimerPanel/text", [&] { return !Timer().GetStartFlg(); }),
              (Texts{"10ポイント獲得で\nおみくじを引くチャンス！\n\nスワイプして<color=red>"
                     "お金だけ</color>を\n賽銭箱に入れよう！",
                     "3", "2", "1", "Start!"}));
    EXPECT_EQ(Engine().FindByPathEnd("button_start", false), nullptr);
    EXPECT_FALSE(Active("TimerPanel"));
    EXPECT_EQ(TextOf("TimeText"), "残り時間:10");

    const Texts remaining = TextChanges("TimeText", [&] { return Timer().GetStartFlg(); });
    EXPECT_EQ(remaining, (Texts{"残り時間:10", "残り時間:9", "残り時間:8", "残り時間:7",
                                "残り時間:6", "残り時間:5", "残り時間:4", "残り時間:3",
                                "残り時間:2", "残り時間:1", "残り時間:0"}));
    EXPECT_EQ(TextOf("TimerPanel/text"), "終わり！");
    EXPECT_TRUE(Active("TimerPanel"));
    Frames(1);
    EXPECT_EQ(CurrentCoin(), nullptr);  // the last coin went with the end
    Frames(120);
    EXPECT_EQ(CurrentCoin(), nullptr);  // and none follows
}

TEST_F(CoinGame, TheStartLineShowsForSixHundredMilliseconds) {
    Tap("button_start");
    ASSERT_TRUE(Until([&] { return TextOf("TimerPanel/text") == "Start!"; }, 600));
    Run(0.58);
    EXPECT_TRUE(Active("TimerPanel"));
    Run(0.03);
    EXPECT_FALSE(Active("TimerPanel"));
    EXPECT_TRUE(Timer().GetStartFlg());
}

// What follows the play, 800 ms after "終わり！", by the score reached.
struct EndCase {
    int points;
    bool retryPanel;
    bool homeButton;
    const char* summary;
};

class CoinGameEnd : public CoinGameFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CoinGameEnd, TheScoreDecidesWhatFollows) {
    EXPECT_FALSE(Active("TimerPanel/Summary"));
    StartPlay();
    Coins().UpdatePoint(GetParam().points, true);
    Timer().EndTime = 0.1f;
    ASSERT_TRUE(Until([&] { return TextOf("TimerPanel/text") == "終わり！"; }, 600));
    EXPECT_TRUE(Active("TimerPanel/Summary"));
    EXPECT_EQ(TextOf("TimerPanel/Summary"), GetParam().summary);
    Run(0.78);
    EXPECT_FALSE(Active("DialogCanvas/RetryiPanel"));
    EXPECT_FALSE(Active("TimerPanel/HomeButton"));
    Run(0.04);
    EXPECT_EQ(Active("DialogCanvas/RetryiPanel"), GetParam().retryPanel);
    EXPECT_EQ(Active("TimerPanel/HomeButton"), GetParam().homeButton);
    if (GetParam().retryPanel) {
        // Above the veil: in the panel, over its question.
        EXPECT_FALSE(Active("TimerPanel/Summary"));
        EXPECT_EQ(TextOf("RetryiPanel/Frame/RetryText"),
                  std::string(GetParam().summary) + "\nもう一度挑戦しますか？");
    } else {
        EXPECT_TRUE(Active("TimerPanel/Summary")) << "it stays under the home button";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scores, CoinGameEnd,
    ::testing::Values(EndCase{9, true, false, "9ポイント\nあと1ポイントでチャンス！"},
                      EndCase{10, false, true, "10ポイント獲得！\nおみくじを引くチャンス！"},
                      EndCase{14, false, true, "14ポイント獲得！\nおみくじを引くチャンス！"},
                      EndCase{0, true, false, "0ポイント\nあと10ポイントでチャンス！"}));

TEST_F(CoinGame, AMoneyCoinInTheBoxScoresWithItsSoundAndSparkle) {
    StartPlay();
    Frames(1);
    ASSERT_NE(CurrentCoin(), nullptr);
    CurrentCoin()->SetJpnFlg(true);
    SwipeIntoTheBox();
    UntilTheCoinGoes();
    EXPECT_EQ(TextOf("Score/text"), "ポイント:1");
    EXPECT_EQ(Starts("coin04"), 1);
    EXPECT_NE(Engine().FindByPathEnd("Panel/Heavy 1  -  White", false), nullptr);
}

struct MissCase {
    int before;
    const char* after;
};

class CoinGameMiss : public CoinGameFixture, public ::testing::WithParamInterface<MissCase> {};

TEST_P(CoinGameMiss, AnythingElseInTheBoxCostsAPointButNeverBelowZero) {
    StartPlay();
    Coins().UpdatePoint(GetParam().before, true);
    Frames(1);
    ASSERT_NE(CurrentCoin(), nullptr);
    CurrentCoin()->SetJpnFlg(false);
    SwipeIntoTheBox();
    UntilTheCoinGoes();
    EXPECT_EQ(TextOf("Score/text"), GetParam().after);
    EXPECT_EQ(Coins().GetPoint() >= 0, true);
    EXPECT_EQ(Starts("kick1"), 1);
    // Headless, the device cannot vibrate.
    EXPECT_EQ(engine::Device::VibrationCount(), 0);
    EXPECT_NE(Engine().FindByPathEnd("Panel/Bite  -  Red", false), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scores, CoinGameMiss,
                         ::testing::Values(MissCase{0, "ポイント:0"}, MissCase{3, "ポイント:2"}));

TEST_F(CoinGame, OneCoinAtATimeAndTheNextByTheFollowingFrame) {
    StartPlay();
    Frames(1);
    ASSERT_NE(CurrentCoin(), nullptr);
    CurrentCoin()->SetJpnFlg(true);  // money, whatever the seed draws, so the box scores it
    const auto countCoins = [&] {
        int coins = 0;
        Engine().FindFirst(true, [&](engine::GameObject& object) {
            coins += object.GetComponent<Coin>() != nullptr;
            return false;
        });
        return coins;
    };
    // Frames until the coin on the screen is another; never two between frames.
    const auto untilTheNext = [&] {
        const Coin* coin = CurrentCoin();
        int frames = 0;
        while (CurrentCoin() == coin || !CurrentCoin()) {
            Frames(1);
            ++frames;
            EXPECT_LE(countCoins(), 1);
            if (!CurrentCoin()) {
                // Gone: the next comes with the following frame.
                Frames(1);
                EXPECT_NE(CurrentCoin(), nullptr);
                EXPECT_EQ(countCoins(), 1);
                return;
            }
            ASSERT_LT(frames, 400);
        }
        EXPECT_EQ(countCoins(), 1);
    };

    SwipeIntoTheBox();  // scores
    untilTheNext();
    EXPECT_EQ(TextOf("Score/text"), "ポイント:1");
    Swipe({100, 150}, {500, 150}, 1);  // off the side of the screen
    untilTheNext();
    EXPECT_EQ(TextOf("Score/text"), "ポイント:1");
}

TEST_F(CoinGame, SevenCoinsInTenAreMoneySpreadEvenlyOverTheSixPictures) {
    StartPlay();
    Timer().EndTime = 1e6f;
    constexpr int kCoins = 3000;
    int money = 0;
    std::map<std::string, int> pictures;
    for (int i = 0; i < kCoins; ++i) {
        Frames(1);
        Coin* coin = CurrentCoin();
        ASSERT_NE(coin, nullptr);
        const std::string picture = coin->GetComponent<engine::SpriteRenderer>()->sprite.path;
        if (coin->JpnFlg) {
            ++money;
            ++pictures[picture];
        } else {
            EXPECT_EQ(picture, "Image/0");
        }
        Coins().DeleteCoinObject();
        Coins().DeleteList();
    }
    EXPECT_NEAR(money / static_cast<double>(kCoins), 0.7, 0.03);
    ASSERT_EQ(pictures.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(pictures["Image/okane_" + std::to_string(i)] / static_cast<double>(money),
                    1.0 / 6, 0.03)
            << i;
    }
}

TEST_F(CoinGame, AReleaseWhosePressCameBeforeTheCoinFlingsNothing) {
    StartPlay();
    Frames(1);
    engine::Input::Post({engine::PointerAction::Down, {270, 150}});
    Frames(1);
    // The coin goes while the finger is down; the next one never saw the press.
    Coins().DeleteCoinObject();
    Coins().DeleteList();
    Frames(2);
    Coin* next = CurrentCoin();
    ASSERT_NE(next, nullptr);
    const engine::Vector3 at = next->gameObject().Position();
    engine::Input::Post({engine::PointerAction::Up, {270, 500}});
    Frames(5);
    EXPECT_EQ(next->x_speed, 0);
    EXPECT_EQ(next->y_speed, 0);
    EXPECT_EQ(next->gameObject().Position(), at);
}

// Ten points or more: the rewarded ad, in every build, and a watched one draws a fortune
// off the daily count and goes to its reveal. Whatever the ad does, the music comes back.
struct ChanceCase {
    const char* name;
    engine::ads::AdOutcome outcome;
    bool drawn;
    bool errorDialog;
};

class CoinGameChance : public CoinGameFixture, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(CoinGameChance, TenPointsAskForTheAdAndAWatchedOneDraws) {
    const ChanceCase& c = GetParam();
    auto& sdk = engine::ads::VideoAdSdk::Shared();
    sdk.ScriptOutcome(c.outcome);
    StartPlay();
    Coins().UpdatePoint(10, true);
    Timer().EndTime = 0.1f;
    Run(0.95);
    sdk.WaitIdle();
    Run(0.5);
    sdk.WaitIdle();
    Frames(2);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(Engine().ActiveScene().Name(), c.drawn ? "OmikujiScene" : "NewGameScene");
    EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingFortuneId) != 0, c.drawn);
    if (c.drawn) {
        EXPECT_EQ(PrefKeys::Read(PrefKeys::PendingFortuneId), Base::OmikujiData::GetId());
        EXPECT_EQ(PrefKeys::Read(PrefKeys::NowTime), PrefKeys::NowTime.defaultValue)
            << "the day's free draw is left alone";
    } else {
        EXPECT_TRUE(Active("TimerPanel/HomeButton"));
    }
    EXPECT_EQ(Object("DialogCanvas/ErrorLog").ActiveSelf(), c.errorDialog);
    if (c.errorDialog) {
        EXPECT_EQ(TextOf("ErrorLogText"), "動画広告の読み込みに失敗しました");
    }
}

using Kind = engine::ads::AdOutcome::Kind;
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CoinGameChance,
    ::testing::Values(
        ChanceCase{"finished", {Kind::Finished}, true, false},
        ChanceCase{"skipped", {Kind::Skipped}, false, false},
        ChanceCase{"no_stock", {Kind::NoStock}, false, false},
        ChanceCase{"failed", {Kind::Failed, engine::ads::AdFailure::NoAdInStock}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

class CoinGameRetry : public CoinGameFixture {
  protected:
    // A play of no points, up to the retry panel.
    void PlayToTheRetryPanel() {
        StartPlay();
        Timer().EndTime = 0.1f;
        Run(1.2);
        ASSERT_TRUE(Active("DialogCanvas/RetryiPanel"));
    }
};

TEST_F(CoinGameRetry, TwoRetryClicksWithinASecondStartOneFreshPlay) {
    PlayToTheRetryPanel();
    TimerManager::ad_flg = true;
    Tap("retry_button");
    Run(0.5);
    // The panel is going by then, so no pointer reaches the button: its handler is called
    // as a click queued before it went would call it.
    Object("retry_button").GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(TimerManager::ad_flg);
    Run(1.0);
    // One toggle only: a second would have opened the panel again.
    EXPECT_FALSE(Active("DialogCanvas/RetryiPanel"));
    EXPECT_FALSE(FadeManager::Instance()->isFading);
    EXPECT_EQ(Engine().ActiveScene().Name(), "NewGameScene");
    EXPECT_EQ(TextOf("Score/text"), "ポイント:0");
    EXPECT_TRUE(Active("button_start"));
}

TEST_F(CoinGameRetry, TheReturnButtonGoesHome) {
    PlayToTheRetryPanel();
    Tap("return_button");
    Run(1.0);
    EXPECT_FALSE(Active("DialogCanvas/RetryiPanel"));
    EXPECT_EQ(Engine().ActiveScene().Name(), "GameScene");
}

TEST_F(CoinGame, TheStartScreenLeadsHome) {
    Tap("TimerPanel/HomeButton");
    Run(1.0);
    EXPECT_EQ(Engine().ActiveScene().Name(), "GameScene");
}

TEST_F(CoinGame, AfterASkippedAdTheHomeButtonGoesHome) {
    engine::ads::VideoAdSdk::Shared().ScriptOutcome({engine::ads::AdOutcome::Kind::Skipped});
    StartPlay();
    EXPECT_FALSE(Active("TimerPanel/HomeButton")) << "not over the play";
    Coins().UpdatePoint(10, true);
    Timer().EndTime = 0.1f;
    Run(1.2);
    Tap("TimerPanel/HomeButton");
    Run(1.0);
    EXPECT_EQ(Engine().ActiveScene().Name(), "GameScene");
}

}  // namespace
