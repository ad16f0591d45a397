// How the coin flies: it leaves at the flick's speed, within bounds, so a brisk flick
// reaches the box sooner than a lazy one; a tap flings nothing. And the tuning that follows
// from it: over many seeds a good player earns the ten-point chance and a casual one comes
// close.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CoinGameFixture.h"
#include "tests/games/CoinPlayer.h"

namespace {

class CoinFlight : public CoinGameFixture {
  protected:
    // A money coin on the screen, the play's clock stopped.
    Coin& FreshCoin() {
        Coins().DeleteCoinObject();
        Coins().DeleteList();
        Frames(2);
        Coin* coin = CurrentCoin();
        if (!coin)
            throw std::runtime_error("no coin");
        coin->SetJpnFlg(true);
        return *coin;
    }
    // A stroke of `by` pixels from the coin's spot, moved evenly over `frames` frames.
    void Flick(engine::Vector2 by, int frames) {
        const engine::Vector2 from{270, 190};
        engine::Input::Post({engine::PointerAction::Down, from});
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            const engine::Vector2 at = from + by * (static_cast<float>(i) / frames);
            engine::Input::Post({engine::PointerAction::Move, at});
            if (i == frames)
                engine::Input::Post({engine::PointerAction::Up, at});
            Frames(1);
        }
    }
};

TEST_F(CoinFlight, AFasterFlickFliesFasterWithinBounds) {
    StartPlay();
    Timer().EndTime = 1e6f;
    // The same 200-pixel stroke up, quicker and quicker: 0.5 s, 0.15 s, 0.1 s, 0.05 s.
    struct Case {
        int frames;
        float speed;  // world units a second, at release
    };
    const std::vector<Case> cases = {
        {30, Coin::kMinSpeed},  // a lazy drag still carries the coin off
        {9, 200},
        {6, 300},
        {3, Coin::kMaxSpeed},  // a wild flick never outruns the box's trigger
    };
    int slower = 1 << 20;
    for (const Case& c : cases) {
        Coin& coin = FreshCoin();
        const int points = Coins().GetPoint();
        Flick({0, 200}, c.frames);
        // One frame's glide is already behind it.
        EXPECT_NEAR(std::hypot(coin.x_speed, coin.y_speed), c.speed * 0.967f, c.speed * 0.02f)
            << c.frames << " frames";
        int frames = 0;
        while (CurrentCoin() == &coin && frames < 200) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(Coins().GetPoint(), points + 1) << c.frames << " frames: in the box";
        EXPECT_LE(frames, slower) << c.frames << " frames";
        slower = frames;
    }
    EXPECT_LT(slower, 12) << "the quickest flick is in the box within a fifth of a second";
}

TEST_F(CoinFlight, ATapOrAFlickAwayIsNoScore) {
    StartPlay();
    Timer().EndTime = 1e6f;
    Coin& coin = FreshCoin();
    const engine::Vector3 at = coin.gameObject().Position();
    Flick({4, 6}, 2);
    Frames(10);
    EXPECT_EQ(coin.gameObject().Position(), at) << "a tap is no flick";

    // Sideways and down leave the screen; the next coin follows, the score stays.
    for (const engine::Vector2 away : {engine::Vector2{250, 0}, engine::Vector2{0, -150}}) {
        Coin& next = FreshCoin();
        Flick(away, 5);
        UntilTheCoinGoes(60);
        EXPECT_NE(CurrentCoin(), &next);
        EXPECT_EQ(Coins().GetPoint(), 0);
    }
}

// Over 40 seeds, of the game's coins and of each player's own hand.
TEST_F(CoinFlight, AGoodPlayerEarnsTheChanceAndACasualOneComesClose) {
    const auto play = [&](const CoinPlayerStyle& style) {
        std::vector<int> scores;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            engine::Random::Seed(seed);
            Engine().LoadScene("NewGameScene");
            Frames(2);
            scores.push_back(CoinPlayer(app_, style, seed).Play());
        }
        return scores;
    };
    const auto share = [](const std::vector<int>& scores, auto test) {
        return static_cast<double>(std::count_if(scores.begin(), scores.end(), test)) /
               static_cast<double>(scores.size());
    };
    const std::vector<int> good = play(CoinPlayerStyle::Good());
    EXPECT_GE(share(good, [](int s) { return s >= 10; }), 0.8);
    const std::vector<int> casual = play(CoinPlayerStyle::Casual());
    EXPECT_GE(share(casual, [](int s) { return s >= 7; }), 0.6) << "close";
    EXPECT_GT(share(casual, [](int s) { return s >= 10; }), 0) << "and now and then there";
    EXPECT_LT(share(casual, [](int s) { return s >= 10; }), 0.5) << "but the chance is earned";
}

}  // namespace
