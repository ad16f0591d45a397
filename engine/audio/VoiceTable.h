#pragma once
// The voices a backend has started: their ids, their clocks and what the backend keeps per
// voice (a mixer channel, a recording's names). Both backends keep their voices here, so the
// pause, resume and position rules are written once. A voice counts while the backend's
// `sounding` test holds (its channel still plays it, or its clip has not run out).

#include <functional>
#include <map>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceClock.h"

namespace engine {

template <class Data>
class VoiceTable {
  public:
    struct Voice {
        Data data;
        VoiceClock clock;
    };
    using Sounding = std::function<bool(const Voice&)>;

    explicit VoiceTable(Sounding sounding) : sounding_(std::move(sounding)) {}

    VoiceId Add(Data data, VoiceClock clock) {
        VoiceId id = nextId_++;
        voices_.emplace(id, Voice{std::move(data), clock});
        return id;
    }
    // The voice if it is still sounding.
    const Voice* Find(VoiceId id) const {
        auto it = voices_.find(id);
        return it == voices_.end() || !sounding_(it->second) ? nullptr : &it->second;
    }
    Voice* Find(VoiceId id) { return const_cast<Voice*>(std::as_const(*this).Find(id)); }
    void Erase(VoiceId id) { voices_.erase(id); }
    template <class Predicate>
    void EraseIf(Predicate gone) {
        std::erase_if(voices_, [&](const auto& entry) { return gone(entry.second); });
    }

    // The voice that this call paused (or resumed); none when it ended or already was.
    Voice* Pause(VoiceId id, double now) {
        Voice* v = Find(id);
        if (v == nullptr || v->clock.Paused())
            return nullptr;
        v->clock.Pause(now);
        return v;
    }
    Voice* Resume(VoiceId id, double now) {
        Voice* v = Find(id);
        if (v == nullptr || !v->clock.Paused())
            return nullptr;
        v->clock.Resume(now);
        return v;
    }
    bool IsSounding(VoiceId id) const { return Find(id) != nullptr; }
    bool IsPaused(VoiceId id) const {
        const Voice* v = Find(id);
        return v != nullptr && v->clock.Paused();
    }
    double Position(VoiceId id, double now) const {
        const Voice* v = Find(id);
        return v == nullptr ? 0.0 : v->clock.Position(now);
    }
    // Every voice started and not erased, sounding or not.
    const std::map<VoiceId, Voice>& All() const { return voices_; }

  private:
    Sounding sounding_;
    VoiceId nextId_ = 1;
    std::map<VoiceId, Voice> voices_;
};

}  // namespace engine
