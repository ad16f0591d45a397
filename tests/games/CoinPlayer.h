#pragma once
// Plays the coin game like a person: it looks at each coin for its reaction time, then
// flicks money at the offertory box and anything else off the bottom of the screen, with a
// finger of its own speed and aim. A coin that stops short is flicked again once seen.

#include <random>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"

struct CoinPlayerStyle {
    float reactionSeconds;  // from a coin showing (or stopping) to the press
    float reactionSpread;   // plus up to this much more, at random
    int flickFrames;        // from the press to the release
    float flickPixels;      // the flick's length on the 540x960 screen
    float lengthSpread;     // its length varies by up to this share either way
    float aimDegrees;       // the standard deviation of its direction
    bool blind = false;     // flicks everything at the box, money or not

    static CoinPlayerStyle Good();    // aims and flicks promptly
    static CoinPlayerStyle Casual();  // slower to react, looser aim
    static CoinPlayerStyle Blind();   // flicks each coin at the box as soon as it shows
};

class CoinPlayer {
  public:
    CoinPlayer(GameApp& app, CoinPlayerStyle style, unsigned seed);

    // From the coin game's start screen to the end of its play; the play's score.
    int Play();

  private:
    void Frame();
    void Flick(engine::GameObject& coin);

    HeadlessDriver driver_;
    CoinPlayerStyle style_;
    std::mt19937 random_;
};
