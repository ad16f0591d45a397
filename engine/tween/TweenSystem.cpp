/*
 * Advances playables once per frame. Add queues them in added_; Step moves that queue into
 * playing_, adds the frame time to each entry's own clock, sends the playable to that time, and
 * drops those that are done or have joined a sequence.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/EngineService.h"

namespace engine {

TweenSystem& TweenSystem::Current() {
    return EngineService<TweenSystem>(FramePhase::Tweens, [](TweenSystem& system, Engine& engine) {
        system.Step(engine.GetTime().deltaTime);
    });
}

void TweenSystem::Add(std::shared_ptr<detail::Playable> playable) {
    added_.push_back({std::move(playable), 0});
}

void TweenSystem::Step(float deltaTime) {
    // Only what existed when the step began moves in it; callbacks may add more.
    std::move(added_.begin(), added_.end(), std::back_inserter(playing_));
    added_.clear();
    const size_t count = playing_.size();
    for (size_t i = 0; i < count; ++i) {
        // This reference outlives the callbacks Goto may run, because a tween made there goes to
        // added_ and playing_ does not grow.
        Entry& entry = playing_[i];
        if (entry.playable->InSequence() || entry.playable->IsDone())
            continue;
        entry.elapsed += deltaTime;
        entry.playable->Goto(entry.elapsed);
    }
    // Removal waits until the loop is over, so the indexes stay right while entries finish.
    std::erase_if(playing_,
                  [](const Entry& e) { return e.playable->InSequence() || e.playable->IsDone(); });
}

size_t TweenSystem::PlayingCount() const {
    auto playing = [](const Entry& e) {
        return !e.playable->InSequence() && !e.playable->IsDone();
    };
    return std::count_if(playing_.begin(), playing_.end(), playing) +
           std::count_if(added_.begin(), added_.end(), playing);
}

}  // namespace engine
