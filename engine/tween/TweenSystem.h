#pragma once
// Steps every running tween and sequence of one Engine, in that engine's tween phase
// with the frame's deltaTime.
//
// Timing: a tween takes its first step in the first tween phase that begins after it
// was made, and that step advances it by the whole frame's deltaTime. So a tween made
// in a frame's Update (or between frames) moves in that same frame, and a zero-length
// tween completes one tween step after it was made, never at once. Tweens made by a
// tween callback wait for the next frame's step.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/Playable.h"

namespace engine {

class Engine;

class TweenSystem {
  public:
    // The system of the current engine, made and hooked into its frame on first use.
    // It lives as long as that engine.
    static TweenSystem& Current();

    void Add(std::shared_ptr<detail::Playable> playable);
    void Step(float deltaTime);
    // Tweens and sequences still playing or waiting for their first step.
    size_t PlayingCount() const;

  private:
    struct Entry {
        std::shared_ptr<detail::Playable> playable;
        double elapsed = 0;
    };
    std::vector<Entry> playing_;
    std::vector<Entry> added_;
};

}  // namespace engine
