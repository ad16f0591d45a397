#pragma once
// How long a frame may spend drawing new textures while none of it can be seen (a scene fade
// holding the screen black): what does not fit waits for the next frame instead of making
// one long frame. Frames are unlimited unless begun limited. A limited frame always gets one
// step of work, so filling goes on even on a machine where one step outlasts the budget.

#include <chrono>

namespace engine::render {

class FillBudget {
  public:
    using Clock = std::chrono::steady_clock;
    // A quarter of a 60 fps frame, beside the frame's own drawing.
    static constexpr Clock::duration kPerFrame = std::chrono::milliseconds(4);

    void BeginFrame(bool limited) {
        limited_ = limited;
        stepped_ = false;
        waiting_ = 0;
        deadline_ = Clock::now() + perFrame_;
    }
    // Whether a missing texture may be worked on now; one refused counts as waiting.
    bool Take() {
        if (!limited_)
            return true;
        if (!stepped_ || Clock::now() < deadline_) {
            stepped_ = true;
            return true;
        }
        ++waiting_;
        return false;
    }
    // Whether a texture begun in this frame may take another step.
    bool MayContinue() const { return !limited_ || Clock::now() < deadline_; }
    // A texture begun but not finished in this frame.
    void Unfinished() { ++waiting_; }
    // Textures the last frame wanted and could not finish.
    int Waiting() const { return waiting_; }
    // Tests use zero: one step a frame, whatever the machine.
    void SetPerFrame(Clock::duration perFrame) { perFrame_ = perFrame; }

  private:
    Clock::duration perFrame_ = kPerFrame;
    Clock::time_point deadline_;
    bool limited_ = false;
    bool stepped_ = false;
    int waiting_ = 0;
};

}  // namespace engine::render
