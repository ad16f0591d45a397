#pragma once
// The real game, headless and offline: the title scene's persistent managers (fades, sound,
// dialogs), then the coin game's scene, on the manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "games/Coin.h"
#include "games/CoinManager.h"
#include "games/TimerManager.h"
#include "shell/AudioManager.h"
#include "tests/support/TempDir.h"

class CoinGameFixture : public ::testing::Test, public HeadlessDriver {
  protected:
    using HeadlessDriver::Run;  // not the test's own

    CoinGameFixture() : app_(Options(dir_)) {
        Drive(app_);
        engine::Random::Seed(20261225);
        // No outcome scripted by an earlier test.
        engine::ads::VideoAdSdk::Shared().Reset();
        Run(0.1);
        Engine().LoadScene("NewGameScene");
        Frames(2);
    }

    static AppOptions Options(const shrine::test::TempDir& dir) {
        AppOptions options;
        options.headless = true;
        options.dataDir = dir.File("data");
        return options;
    }

    TimerManager& Timer() { return *TimerManager::Instance(); }
    CoinManager& Coins() { return *CoinManager::Instance(); }
    // From the start button to the first frame of the play.
    void StartPlay() {
        Tap("button_start");
        ASSERT_TRUE(Until([&] { return Timer().GetStartFlg(); }, 600));
    }
    // The coin on the screen, made in the frame after the play starts or a coin goes.
    Coin* CurrentCoin() {
        auto& list = Coins().CoinList;
        if (list.empty() || !list.front())
            return nullptr;
        return list.front()->GetComponent<Coin>();
    }
    // A flick that carries the coin at the bottom up into the offertory box: the press and
    // release a frame apart from the one move, like a finger.
    void SwipeIntoTheBox() { Swipe({270, 150}, {270, 500}, 1); }
    // Frames until the coin on the screen has gone (or `limit` frames pass).
    void UntilTheCoinGoes(int limit = 400) {
        const Coin* coin = CurrentCoin();
        Until([&] { return CurrentCoin() != coin; }, limit);
    }
    bool MusicPlaying() { return AudioManager::Instance()->AttachBGMSource->IsPlaying(); }
    // Each new value of a text, frame by frame, while `running` holds.
    template <class F>
    std::vector<std::string> TextChanges(const std::string& path, F running) {
        std::vector<std::string> seen;
        while (running()) {
            if (seen.empty() || seen.back() != TextOf(path))
                seen.push_back(TextOf(path));
            Frames(1);
        }
        return seen;
    }
    // How often a clip started since the game began.
    int Starts(const std::string& clip) {
        const auto& events = app_.Recorder()->Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
            return e.kind == engine::AudioEventKind::Start && e.clip == clip;
        }));
    }

    shrine::test::TempDir dir_;
    GameApp app_;
};
