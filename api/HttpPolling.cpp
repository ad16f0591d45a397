/*
 * Adds a scheduled-phase hook that services the shared HTTP client, once per frame or until it is
 * idle.
 */
#include "api/HttpPolling.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"

void InstallHttpPolling(engine::Engine& engine, bool waitForReplies) {
    if (!waitForReplies) {
        engine.AddHook(engine::FramePhase::Scheduled, [] { engine::HttpClient::Shared().Poll(); });
        return;
    }
    engine.AddHook(engine::FramePhase::Scheduled, [] {
        auto& http = engine::HttpClient::Shared();
        // The cap exceeds RESTClient's 10 s post timeout.
        http.PollUntil([&http] { return http.ActiveRequests() == 0; }, std::chrono::seconds(15));
    });
}
