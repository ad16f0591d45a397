/*
 * Translates ad results to and from the words scripts use. One table serves both directions:
 * NameOf searches it by value, and Parse searches it by name after the "failed " prefix. A reason
 * without a row is named "unknown" and cannot be parsed.
 */
#include "engine/ads/AdEvents.h"

#include <array>

namespace engine::ads {
namespace {

// The size is written out, so it must change along with the rows; a spare slot would hold Unknown
// with an empty name.
constexpr std::array<std::pair<AdFailure, std::string_view>, 8> kReasons{{
    {AdFailure::Unknown, "unknown"},
    {AdFailure::NoAdInStock, "no-ad-in-stock"},
    {AdFailure::NetworkConnection, "network-connection"},
    {AdFailure::NetworkClient, "network-client"},
    {AdFailure::NetworkServer, "network-server"},
    {AdFailure::SdkError, "sdk-error"},
    {AdFailure::DownloadCancelled, "download-cancelled"},
    {AdFailure::VideoPlayback, "video-playback"},
}};

}  // namespace

std::string_view NameOf(AdFailure reason) {
    for (auto [value, name] : kReasons) {
        if (value == reason)
            return name;
    }
    return "unknown";
}

std::optional<AdOutcome> AdOutcome::Parse(std::string_view text) {
    if (text == "finished")
        return AdOutcome{Kind::Finished};
    if (text == "skipped")
        return AdOutcome{Kind::Skipped};
    if (text == "no-stock")
        return AdOutcome{Kind::NoStock};
    constexpr std::string_view failed = "failed ";
    // Text shorter than the prefix gives a shorter substr and simply doesn't match. "failed
    // sdk-error" leaves "sdk-error" to look up; an unlisted reason falls through to nullopt.
    if (text.substr(0, failed.size()) == failed) {
        for (auto [value, name] : kReasons) {
            if (text.substr(failed.size()) == name)
                return AdOutcome{Kind::Failed, value};
        }
    }
    return std::nullopt;
}

}  // namespace engine::ads
