#pragma once
// A timeline of tweens. Append places a tween after everything already there, Join runs
// it beside the tween appended last, AppendInterval adds a pause and AppendCallback a
// call at the current end. The sequence's start callback runs at its first step, its
// completion once every member is done. A member whose target is destroyed stops alone;
// the timeline goes on. A sequence is built before its first step and fixed from then on.

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Playback<Sequence> {
  public:
    // Plays from the next tween step, like a tween.
    static Sequence Create();
    Sequence() = default;

    // The tween must be fresh: never stepped and in no other sequence.
    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

  private:
    explicit Sequence(std::shared_ptr<detail::Playable> core) : Playback(std::move(core)) {}
};

}  // namespace engine
