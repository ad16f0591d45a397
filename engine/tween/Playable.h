#pragma once
// What the tween system steps: a tween or a sequence. Handles (Tween, Sequence) share
// it; the system, or the sequence it was added to, drives it.

#include <functional>

namespace engine::detail {

class Playable {
  public:
    enum class State { Waiting, Running, Complete, Killed };

    virtual ~Playable() = default;

    // Shows the moment `elapsed` seconds after the first step, delay included; runs the
    // start and completion callbacks as it passes them. Time only moves forward.
    void Goto(double elapsed);
    // Stops for good, without callbacks.
    virtual void Kill() { state_ = State::Killed; }

    virtual double Duration() const = 0;
    double TotalDuration() const { return delay_ + Duration(); }

    State GetState() const { return state_; }
    bool IsDone() const { return state_ == State::Complete || state_ == State::Killed; }
    // Set once the first step reached it; settings that shape the timeline are fixed then.
    bool Touched() const { return touched_; }
    // Owned by a sequence rather than stepped by the system.
    bool InSequence() const { return inSequence_; }
    void MarkInSequence() { inSequence_ = true; }

    void SetDelay(float seconds);
    void SetOnStart(std::function<void()> callback) { onStart_ = std::move(callback); }
    void SetOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }

  protected:
    // Reads start values at the end of the delay. False when the target is gone.
    virtual bool Begin() = 0;
    // Shows the state `t` seconds in, 0..Duration(). False when the target is gone.
    virtual bool Show(double t) = 0;

  private:
    void Advance(double elapsed);
    void Invoke(const std::function<void()>& callback, const char* which);

    State state_ = State::Waiting;
    bool touched_ = false;
    bool inSequence_ = false;
    double delay_ = 0;
    std::function<void()> onStart_;
    std::function<void()> onComplete_;
};

// Steps of float seconds add up a hair short of round durations (three 0.1f frames fall
// 8e-9 s short of 0.3f); an end this close counts as reached.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine::detail
