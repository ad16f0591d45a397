#pragma once
// What the video-ad SDK tells its listeners, and what a scripted ad does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::ads {

enum class AdFailure {
    Unknown,
    NoAdInStock,
    NetworkConnection,
    NetworkClient,
    NetworkServer,
    SdkError,
    DownloadCancelled,
    VideoPlayback,
};
// "network-server" and so on, the names scripts use.
std::string_view NameOf(AdFailure reason);

// One handler per event; any may be left empty. The SDK calls them on its own thread.
struct AdListener {
    std::function<void()> initialized;
    std::function<void(const std::string& zoneId, bool canShow)> changedCanShow;
    std::function<void(const std::string& zoneId)> startAd;
    std::function<void(const std::string& zoneId, int playtime, bool skipped,
                       const std::string& rewardParam)>
        finishedAd;
    std::function<void(const std::string& zoneId)> clickedAd;
    std::function<void(const std::string& zoneId)> closedAd;
    std::function<void(const std::optional<std::string>& zoneId, AdFailure reason)> failed;
};

// How the next requested ad ends, in headless runs and tests.
struct AdOutcome {
    enum class Kind { Finished, Skipped, Failed, NoStock };
    Kind kind = Kind::Finished;
    AdFailure reason = AdFailure::Unknown;  // for Failed

    // "finished", "skipped", "no-stock" or "failed REASON"; none for anything else.
    static std::optional<AdOutcome> Parse(std::string_view text);
};

}  // namespace engine::ads
