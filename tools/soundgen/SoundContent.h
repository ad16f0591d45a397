#pragma once
// The game's sounds, one function per kind. Each returns mastered samples at
// kSampleRate, levelled to its loudness, ready to be written: the music in stereo,
// effects and voices in mono.

#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

// "nobara": a yo-scale koto and shakuhachi piece with wind bells, a minute long in
// three parts, that loops without a seam.
Channels Nobara();

Buffer Hyoushigi();    // two wooden clapper strikes
Buffer CoinChime();    // bright two-note coin chime
Buffer Kick();         // dull thud
Buffer Jump();         // quick rising spring
Buffer KujiShake();    // sticks rattling in a heavy box shaken hard
Buffer KujiStick();    // a stick sliding out of the box's hole
Buffer Celebration();  // a rising run of small bells for the top grade
Buffer Musubi();       // a slip folded and tied, one soft bell

// The shrine maiden's sung lines: the greeting, the random lines n1..n46 and the
// fortune voices 1..70. Each number gets its own phrase.
Buffer Greeting();
Buffer FirstGreeting();  // the very first welcome of a new player
Buffer Delight();        // her joy at the player's 大吉
Buffer MaidenLine(int number);
Buffer FortuneVoice(int fortuneId);

}  // namespace soundgen
