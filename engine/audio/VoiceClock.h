#pragma once
// How far a voice has played on the engine clock, pauses left out. Both backends
// report positions from it; the recording backend also asks it when a clip has ended.

namespace engine {

class VoiceClock {
  public:
    VoiceClock(double startTime, double duration, bool loop)
        : start_(startTime), duration_(duration), loop_(loop) {}

    void Pause(double now);
    void Resume(double now);
    bool Paused() const { return paused_; }
    bool Loop() const { return loop_; }
    // Seconds into the clip: wraps when looping, stops at the end otherwise.
    double Position(double now) const;
    // A clip that is not looping ends once its duration has played.
    bool Ended(double now) const;

  private:
    double Elapsed(double now) const;

    double start_;
    double duration_;
    bool loop_;
    double pausedAt_ = 0.0;
    double pausedTotal_ = 0.0;
    bool paused_ = false;
};

}  // namespace engine
