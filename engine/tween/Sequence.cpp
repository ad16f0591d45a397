/*
 * Plays several tweens as one by giving each a position on a shared timeline. The Sequence handle
 * forwards its calls to a Timeline, which checks and stores members while it is being built. Once
 * playing, it hands each member the time since that member's position, and the member handles its
 * own delay, start and completion.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// A moment in the timeline that only calls back.
class CallbackPoint : public detail::Playable {
  public:
    // With zero duration the first Goto begins and completes the point at once, so the callback
    // runs as its completion, and only once.
    explicit CallbackPoint(std::function<void()> callback) { SetOnComplete(std::move(callback)); }
    double Duration() const override { return 0; }

  protected:
    bool Begin() override { return true; }
    bool Show(double) override { return true; }
};

class Timeline : public detail::Playable {
  public:
    void Append(std::shared_ptr<detail::Playable> tween) {
        // Taken before the new member counts towards the duration. After a 1 s and a 2 s tween it
        // is 1, so a joined tween starts at 1 as well.
        lastAppendPosition_ = Duration();
        Place(std::move(tween), lastAppendPosition_);
    }
    void Join(std::shared_ptr<detail::Playable> tween) {
        Place(std::move(tween), lastAppendPosition_);
    }
    // A callback is no tween to join others to.
    void AppendCallback(std::function<void()> callback) {
        // lastAppendPosition_ stays as it is, so a later Join still runs beside the last appended
        // tween.
        Place(std::make_shared<CallbackPoint>(std::move(callback)), Duration());
    }
    void AppendInterval(float seconds) {
        CheckOpen();
        // A pause has no member, so its end is kept apart. With members ending at 2, an interval
        // of 0.5 puts the next Append at 2.5; negative seconds count as zero.
        intervalEnd_ = Duration() + std::max(0.0f, seconds);
    }

    double Duration() const override {
        // Worked out on every call, because a member's delay can still change after it was added.
        // Positions already given to later members do not move with it.
        double end = intervalEnd_;
        for (auto& m : members_)
            end = std::max(end, m.position + m.playable->TotalDuration());
        return end;
    }
    void Kill() override {
        Playable::Kill();
        for (auto& m : members_)
            m.playable->Kill();
    }

  protected:
    bool Begin() override { return true; }
    bool Show(double t) override {
        // Members in the order they were added, which is their order in time.
        for (auto& m : members_) {
            if (GetState() != State::Running)
                break;  // a member's callback killed us
            // A long frame takes passed members to their ends in turn: at t = 3 a 1 s tween placed
            // at 0 gets Goto(3), shows its end and completes before the next member is stepped.
            // Goto does nothing for members already done.
            if (t + detail::kTimeEpsilon >= m.position)
                m.playable->Goto(t - m.position);
        }
        return true;
    }

  private:
    void CheckOpen() const {
        if (Touched())
            throw std::logic_error("sequence changed after it began playing");
    }
    void Place(std::shared_ptr<detail::Playable> member, double position) {
        CheckOpen();
        if (!member)
            throw std::logic_error("empty tween handle added to a sequence");
        if (member->InSequence())
            throw std::logic_error("tween is already in a sequence");
        if (member->Touched()) {
            throw std::logic_error("tween added to a sequence after it began playing");
        }
        // Marked only after all the checks, so a refused tween is not left looking owned.
        member->MarkInSequence();
        members_.push_back({std::move(member), position});
    }

    struct Member {
        std::shared_ptr<detail::Playable> playable;
        double position;
    };
    std::vector<Member> members_;
    double lastAppendPosition_ = 0;
    double intervalEnd_ = 0;
};

Timeline& TimelineOf(const std::shared_ptr<detail::Playable>& core) {
    if (!core)
        throw std::logic_error("empty sequence handle used");
    return static_cast<Timeline&>(*core);  // a Sequence only holds these
}

}  // namespace

Sequence Sequence::Create() {
    auto timeline = std::make_shared<Timeline>();
    TweenSystem::Current().Add(timeline);
    return Sequence(timeline);
}

Sequence& Sequence::Append(const Tween& tween) {
    TimelineOf(core_).Append(tween.core_);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    TimelineOf(core_).Join(tween.core_);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TimelineOf(core_).AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TimelineOf(core_).AppendCallback(std::move(callback));
    return *this;
}

}  // namespace engine
