/*
 * Turns taps into jumps and trigger contacts into points, coins or the end of the run. Update
 * notes a tap in inputJump_ and FixedUpdate spends it in the next physics step, so a tap is not
 * lost in a frame without one. The counts are kept here and handed to the course manager once,
 * when the run ends.
 */
#include "games/Cat.h"

#include "engine/audio/AudioFields.h"
#include "engine/core/LayoutFields.h"
#include "engine/input/Input.h"
#include "games/ObstacleManager.h"

void Cat::Start() {
    rb_ = GetComponent<engine::Rigidbody2D>();
    audioSource = GetComponent<engine::AudioSourceComponent>();
}

void Cat::Update() {
    // The leading :: is needed because the bare name inside this class means the member reference,
    // not the type.
    const ::ObstacleManager* course = ::ObstacleManager::Instance();
    const bool ended = course && course->GetEndFlg();
    // Taps before the course starts count too: the tap that starts it is the first jump.
    if (engine::Input::GetMouseButtonDown(0) && !ended)
        inputJump_ = true;
    // Drops a tap still waiting when the run ends, so no jump follows.
    if (ended)
        inputJump_ = false;
}

// Several taps before one physics step share the flag and give one jump.
void Cat::FixedUpdate() {
    if (!inputJump_)
        return;
    Play(audioJump);
    // Every jump starts from vertical rest, so rapid taps do not stack.
    rb_->SetVelocity({rb_->Velocity().x, 0});
    rb_->AddForce({0, static_cast<float>(velocityJump_)}, engine::Rigidbody2D::ForceMode::Force);
    inputJump_ = false;
}

void Cat::OnTriggerEnter2D(engine::Component& otherCollider) {
    engine::GameObject& other = otherCollider.gameObject();
    if (other.CompareTag(kPointTag)) {
        ++RunPoint;
        if (auto* course = ::ObstacleManager::Instance())
            course->SetRunPoint();
        if (text2)
            text2->text = std::to_string(RunPoint);
    } else if (other.CompareTag(kCoinTag)) {
        ++CoinPoint;
        engine::Destroy(other);
        Play(audioCoin);
    } else if (!isCalledOnce) {
        // Further obstacle contacts are ignored from here on. The totals are handed over before
        // GameEnd so that they are in place when the game ends.
        isCalledOnce = true;
        ObstacleManager->SetPoint(RunPoint, CoinPoint);
        ObstacleManager->GameEnd();
    }
}

void Cat::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!audioSource || !clip)
        return;
    // The clip replaces whatever the source was playing.
    audioSource->Source().SetClip(clip);
    audioSource->Source().Play();
}

void Cat::Fields(engine::FieldList<Cat>& fields) {
    fields.Add("ObstacleManager", &Cat::ObstacleManager)
        .Add("text2", &Cat::text2)
        .Add("audioCoin", &Cat::audioCoin)
        .Add("audioJump", &Cat::audioJump);
}
