// The home scene with the shrine maiden animating: CPU per headless frame without drawing,
// the 99th-percentile frame with software drawing at 540x960, and the process's peak
// memory once it has been at home and drawn there.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "bench/support/Iterations.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/SceneRenderer.h"
#include "tests/support/TempDir.h"

namespace {

// From the title through its login button: home without a server.
std::unique_ptr<GameApp> AtHome(const shrine::test::TempDir& dir) {
    AppOptions options;
    options.headless = true;
    options.dataDir = (dir.Path() / "data").string();
    auto app = std::make_unique<GameApp>(options);
    app->StepHeadless();
    HeadlessDriver(*app).Tap("Canvas/LoginButton");
    app->RunHeadless(2.0);
    return app;
}

void HomeFrameHeadless(benchmark::State& state) {
    shrine::test::TempDir dir;
    engine::Log::SetEcho(engine::LogEcho::Nothing);
    {
        auto app = AtHome(dir);
        for (auto _ : state)
            app->StepHeadless();
    }
    engine::Log::SetEcho(engine::LogEcho::Everything);
}
BENCHMARK(HomeFrameHeadless)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Ten seconds of frames drawn as a window draws them (a frame that shows nothing new is not
// drawn), each timed; the counters carry the median, the 99th percentile, the share of
// frames drawn and the peak resident memory of the whole process so far.
void HomeFrameDrawn(benchmark::State& state) {
    shrine::test::TempDir dir;
    engine::Log::SetEcho(engine::LogEcho::Nothing);
    std::vector<double> frames;
    {
        auto app = AtHome(dir);
        engine::SceneRenderer& renderer = *engine::SceneRenderer::Current();
        renderer.SetDrawEveryFrame(true);
        const int paintedBefore = renderer.PaintedFrames();
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            app->StepHeadless();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            frames.push_back(seconds);
        }
        state.counters["drawn_share"] =
            static_cast<double>(renderer.PaintedFrames() - paintedBefore) /
            static_cast<double>(std::max<size_t>(1, frames.size()));
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2] * 1000;
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1000;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    engine::Log::SetEcho(engine::LogEcho::Everything);
}
BENCHMARK(HomeFrameDrawn)
    ->UseManualTime()
    ->Iterations(bench::FixedIterations(600))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
