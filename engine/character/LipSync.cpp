/*
 * Turns a clip's loudness into a mouth opening. Speak stores an envelope and restarts the clock,
 * Drive samples it each frame until its duration is reached, and without an envelope Drive leaves
 * the pose alone.
 */
#include "engine/character/LipSync.h"

#include <algorithm>

#include "engine/character/ModelPose.h"
#include "engine/core/LayoutFields.h"

namespace engine {

void LipSync::Fields(FieldList<LipSync>& fields) {
    fields.Add("parameter", &LipSync::parameter).Add("fullOpenAt", &LipSync::fullOpenAt);
}

void LipSync::Speak(std::shared_ptr<const LoudnessEnvelope> envelope) {
    envelope_ = std::move(envelope);
    time_ = 0;
}

void LipSync::Silence() {
    if (!envelope_)
        return;
    envelope_.reset();
    opening_ = 0;
}

void LipSync::Drive(ModelPose& pose, float deltaTime) {
    if (!envelope_)
        return;
    // The clip started this frame or earlier; the first frame reads its first 10 ms.
    const float loudness = envelope_->At(time_);
    time_ += deltaTime;
    // With fullOpenAt 0.6, loudness 0.3 gives 0.5; a threshold of zero or less keeps the mouth
    // shut.
    opening_ = fullOpenAt > 0 ? std::clamp(loudness / fullOpenAt, 0.0f, 1.0f) : 0;
    pose.Set(parameter, opening_);
    if (time_ >= envelope_->Duration())
        Silence();
}

}  // namespace engine
