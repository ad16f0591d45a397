#pragma once
// How long a voice has played on the engine clock, pauses left out. Both backends
// report positions from it; the recording backend also decides from it when a clip ends.

namespace engine {

class VoiceClock {
  public:
    explicit VoiceClock(double startTime) : start_(startTime) {}

    void Pause(double now);
    void Resume(double now);
    bool Paused() const { return paused_; }
    double Elapsed(double now) const;
    // Elapsed time mapped into a clip of this duration.
    double Position(double now, double duration, bool loop) const;

  private:
    double start_;
    double pausedAt_ = 0.0;
    double pausedTotal_ = 0.0;
    bool paused_ = false;
};

}  // namespace engine
