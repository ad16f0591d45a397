#pragma once
// Wraps the video-ad SDK for the draw and the coin game: starts it, listens to its seven
// events, shows an ad of our one zone on request and hands the outcome, a reward or an
// error, back on the main thread. The SDK's events come on its own thread, so its handlers
// only log, raise a flag or queue work; Update runs what they left.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/ads/VideoAdSdk.h"
#include "shell/SingletonComponent.h"

class RewardAdInitializer : public SingletonComponent<RewardAdInitializer> {
  public:
    using Action = std::function<void()>;

    // The ad network's account values, from the build settings.
    static const std::string MEDIA_ID;
    static const std::string AdZoneId;
    // What a requester shows when the SDK reports a failure.
    static constexpr const char* kAdErrorText = "動画広告の読み込みに失敗しました";

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetErrorHandler(Action Handler);
    // Shows an ad when the zone has one; otherwise nothing happens, `handler` is not kept
    // and the answer is false.
    bool ShowAd(Action handler);

  private:
    void HandleOnInitialized();
    void HandleOnChangedCanShow(const std::string& zoneId, bool newValue);
    void HandleOnStartAd(const std::string& zoneId);
    void HandleOnFinishedAd(const std::string& zoneId, int playtime, bool skipped,
                            const std::string& rewardParam);
    void HandleOnClickedAd(const std::string& zoneId);
    void HandleOnClosedAd(const std::string& zoneId);
    void HandleOnFailed(const std::optional<std::string>& zoneId, engine::ads::AdFailure reason);
    void Enqueue(Action action);

    std::mutex queueLock_;
    std::deque<Action> _mainQueue;
    Action rewardedHandler;
    Action ErrorHandler;
    // Raised on the SDK's thread, taken on the main thread.
    std::atomic<bool> flg{false};
    std::atomic<bool> errorFlg{false};
    std::optional<engine::ads::VideoAdSdk::ListenerId> listener_;
};
