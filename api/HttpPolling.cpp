#include "api/HttpPolling.h"

#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"

void InstallHttpPolling(engine::Engine& engine) {
    engine.AddHook(engine::FramePhase::Scheduled, [] { engine::HttpClient::Shared().Poll(); });
}
