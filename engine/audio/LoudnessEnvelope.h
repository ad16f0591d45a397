#pragma once
// How loud a clip is over time, worked out once from its samples: the RMS of every 10 ms,
// relative to the clip's loudest 10 ms, gated to silence below a floor and smoothed with an
// attack and a release, so what follows it (a speaking mouth) opens quickly and closes
// softly.

#include <vector>

namespace engine {

class AudioClip;

class LoudnessEnvelope {
  public:
    static constexpr double kFrameSeconds = 0.01;
    // Below this share of the loudest frame counts as silence.
    static constexpr float kSilenceFloor = 0.08f;

    LoudnessEnvelope(const AudioClip& clip, float attackSeconds, float releaseSeconds);

    // 0 (silence) to 1 (the clip's loudest moment); 0 before the start and after the end.
    float At(double seconds) const;
    double Duration() const { return static_cast<double>(frames_.size()) * kFrameSeconds; }

  private:
    std::vector<float> frames_;
};

}  // namespace engine
