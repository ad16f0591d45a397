/*
 * Carries the video-ad SDK's events over to the main thread. ShowAd stores the reward handler and
 * shows an ad; the SDK's callbacks then leave the outcome as an atomic flag or a queued action.
 * Update takes these up once a frame, the reward first, then the error, then the queue. Both
 * handlers stay set after they run, so each serves until it is replaced.
 */
#include "fortune/RewardAdInitializer.h"

#include "engine/core/Log.h"
#include "shell/AudioManager.h"

const std::string RewardAdInitializer::MEDIA_ID = SHRINE_AD_MEDIA_ID;
const std::string RewardAdInitializer::AdZoneId = SHRINE_AD_ZONE_ID;

void RewardAdInitializer::Start() {
    flg = false;
    errorFlg = false;
    engine::ads::AdListener listener;
    listener.initialized = [this] { HandleOnInitialized(); };
    listener.changedCanShow = [this](const std::string& zone, bool value) {
        HandleOnChangedCanShow(zone, value);
    };
    listener.startAd = [this](const std::string& zone) { HandleOnStartAd(zone); };
    listener.finishedAd = [this](const std::string& zone, int playtime, bool skipped,
                                 const std::string& param) {
        HandleOnFinishedAd(zone, playtime, skipped, param);
    };
    listener.clickedAd = [this](const std::string& zone) { HandleOnClickedAd(zone); };
    listener.closedAd = [this](const std::string& zone) { HandleOnClosedAd(zone); };
    listener.failed = [this](const std::optional<std::string>& zone,
                             engine::ads::AdFailure reason) { HandleOnFailed(zone, reason); };
    auto& sdk = engine::ads::VideoAdSdk::Shared();
    // Registered before the SDK starts, so that events raised during its start-up already find the
    // listener. The id is kept for OnDestroy.
    listener_ = sdk.AddListener(std::move(listener));
    sdk.Start(MEDIA_ID);
}

// The callbacks capture this component, so they are taken off the SDK when it goes. If Start never
// ran, there is no id and nothing to remove.
void RewardAdInitializer::OnDestroy() {
    if (listener_)
        engine::ads::VideoAdSdk::Shared().RemoveListener(*listener_);
    listener_.reset();
}

// Reading and clearing a flag is one atomic step, so a raise from the SDK's thread cannot be lost
// between the two. Two raises before the same Update still make one call.
void RewardAdInitializer::Update() {
    // A flag whose handler is not set is cleared all the same.
    if (flg.exchange(false) && rewardedHandler)
        rewardedHandler();
    if (errorFlg.exchange(false) && ErrorHandler)
        ErrorHandler();
    while (true) {
        Action action;
        {
            // The lock covers the removal, not the call: an action that calls Enqueue itself would
            // otherwise block on queueLock_. What it adds runs in this same loop.
            std::lock_guard lock(queueLock_);
            if (_mainQueue.empty())
                break;
            action = std::move(_mainQueue.front());
            _mainQueue.pop_front();
        }
        action();
    }
}

void RewardAdInitializer::SetErrorHandler(Action Handler) {
    ErrorHandler = std::move(Handler);
}

bool RewardAdInitializer::ShowAd(Action handler) {
    auto& sdk = engine::ads::VideoAdSdk::Shared();
    if (!sdk.CanShow(AdZoneId))
        return false;
    // Stored before Show, so the handler is in place however soon the ad finishes. It replaces the
    // one from an earlier ad.
    rewardedHandler = std::move(handler);
    sdk.Show(AdZoneId);
    return true;
}

void RewardAdInitializer::Enqueue(Action action) {
    std::lock_guard lock(queueLock_);
    _mainQueue.push_back(std::move(action));
}

void RewardAdInitializer::HandleOnInitialized() {
    engine::Log::Info("動画広告 初期化完了");
}

void RewardAdInitializer::HandleOnChangedCanShow(const std::string& zoneId, bool newValue) {
    engine::Log::Info("CanShow " + zoneId + " " + (newValue ? "true" : "false"));
    Enqueue([] {});
}

void RewardAdInitializer::HandleOnStartAd(const std::string& zoneId) {
    engine::Log::Info("StartAd " + zoneId);
}

void RewardAdInitializer::HandleOnFinishedAd(const std::string& zoneId, int playtime, bool skipped,
                                             const std::string& rewardParam) {
    engine::Log::Info("視聴完了");
    engine::Log::Info("zoneId:" + zoneId + " playtime:" + std::to_string(playtime) +
                      " skipped:" + (skipped ? "true" : "false") + " rewardParam:" + rewardParam);
    // A skipped ad raises no flag, so the reward handler does not run for it.
    if (!skipped) {
        engine::Log::Info("報酬配布");
        flg = true;
    }
}

void RewardAdInitializer::HandleOnClickedAd(const std::string& zoneId) {
    engine::Log::Info("ClickedAd " + zoneId);
}

void RewardAdInitializer::HandleOnClosedAd(const std::string& zoneId) {
    // The music belongs to the main thread: resume it there, in the next frame.
    Enqueue([] {
        if (AudioManager* audio = AudioManager::Instance())
            audio->UnPauseBGM();
    });
    engine::Log::Info("ClosedAd " + zoneId);
}

void RewardAdInitializer::HandleOnFailed(const std::optional<std::string>& zoneId,
                                         engine::ads::AdFailure reason) {
    engine::Log::Info("Failed " + (zoneId ? "'" + *zoneId + "'" : std::string("null")) + " " +
                      std::string(engine::ads::NameOf(reason)));
    // The reason goes to the log alone; ErrorHandler is called without it.
    errorFlg = true;
}
