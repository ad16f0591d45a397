#pragma once
// A piece of the engine that exists once per Engine (the tweens, the physics): made on first
// use and owned by the frame hook that runs it, so it lives exactly as long as its engine and
// a later engine at the same address never finds a stale one.

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// The current engine's T; `run(T&, Engine&)` is called each time `phase` runs.
template <class T, class Run>
T& EngineService(FramePhase phase, Run run) {
    struct Registration {
        const Engine* engine;
        std::weak_ptr<T> service;
    };
    static std::vector<Registration> registrations;
    Engine& engine = Engine::Current();
    std::erase_if(registrations, [](const Registration& r) { return r.service.expired(); });
    for (const Registration& r : registrations) {
        if (r.engine == &engine)
            return *r.service.lock();
    }
    auto service = std::make_shared<T>();
    registrations.push_back({&engine, service});
    engine.AddHook(phase, [service, &engine, run] { run(*service, engine); });
    return *service;
}

}  // namespace engine
