#pragma once
// The real game, headless and offline: the title scene's persistent managers (fades, sound,
// dialogs), then the coin game's scene, on the manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/ads/VideoAdSdk.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/Coin.h"
#include "games/CoinManager.h"
#include "games/TimerManager.h"
#include "shell/AudioManager.h"
#include "tests/support/TempDir.h"

class CoinGameFixture : public ::testing::Test {
  protected:
    CoinGameFixture() : app_(Options(dir_)) {
        engine::Random::Seed(20261225);
        // No outcome scripted by an earlier test.
        engine::ads::VideoAdSdk::Shared().Reset();
        app_.RunHeadless(0.1);
        Engine().LoadScene("NewGameScene");
        Frames(2);
    }

    static AppOptions Options(const shrine::test::TempDir& dir) {
        AppOptions options;
        options.headless = true;
        options.dataDir = dir.File("data");
        return options;
    }

    engine::Engine& Engine() { return app_.GetEngine(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app_.StepHeadless();
    }
    void Seconds(double seconds) { app_.RunHeadless(seconds); }

    TimerManager& Timer() { return *TimerManager::Instance(); }
    CoinManager& Coins() { return *CoinManager::Instance(); }
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = Engine().FindByPathEnd(path, false);
        if (!object)
            throw std::runtime_error("no object " + path);
        return *object;
    }
    std::string TextOf(const std::string& path) {
        return Object(path).GetComponentInChildren<engine::Text>(true)->text;
    }
    bool Active(const std::string& path) { return Object(path).ActiveInHierarchy(); }
    void Click(const std::string& path) { Object(path).GetComponent<engine::Button>()->Click(); }

    // From the start button to the first frame of the play.
    void StartPlay() {
        Click("button_start");
        for (int i = 0; i < 600 && !Timer().GetStartFlg(); ++i)
            Frames(1);
        ASSERT_TRUE(Timer().GetStartFlg());
    }
    // The coin on the screen, made in the frame after the play starts or a coin goes.
    Coin* CurrentCoin() {
        auto& list = Coins().CoinList;
        if (list.empty() || !list.front())
            return nullptr;
        return list.front()->GetComponent<Coin>();
    }
    // A press, a move and a release, like a finger: the press and release a frame apart
    // from the move.
    void Swipe(engine::Vector2 from, engine::Vector2 to) {
        engine::Input::Post({engine::PointerAction::Down, from});
        Frames(1);
        engine::Input::Post({engine::PointerAction::Move, to});
        Frames(1);
        engine::Input::Post({engine::PointerAction::Up, to});
        Frames(1);
    }
    // A swipe that carries the coin at the bottom up into the offertory box.
    void SwipeIntoTheBox() { Swipe({270, 150}, {270, 500}); }
    // Frames until the coin on the screen has gone (or `limit` frames pass).
    void UntilTheCoinGoes(int limit = 400) {
        const Coin* coin = CurrentCoin();
        for (int i = 0; i < limit && CurrentCoin() == coin; ++i)
            Frames(1);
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
