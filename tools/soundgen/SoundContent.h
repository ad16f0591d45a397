#pragma once
// The game's sounds, one function per kind. Each returns mastered mono samples at
// kSampleRate, ready to be written.

#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

// "nobara": calm yo-scale koto and shakuhachi piece that loops without a seam.
Buffer Nobara();

Buffer Hyoushigi();  // two wooden clapper strikes
Buffer CoinChime();  // bright two-note coin chime
Buffer Kick();       // dull thud
Buffer Jump();       // quick rising spring

// The shrine maiden's sung lines: the greeting, the random lines n1..n46 and the
// fortune voices 1..70. Each number gets its own phrase.
Buffer Greeting();
Buffer MaidenLine(int number);
Buffer FortuneVoice(int fortuneId);

}  // namespace soundgen
