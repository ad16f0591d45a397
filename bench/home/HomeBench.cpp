// The home scene with the shrine maiden animating: CPU per headless frame without drawing,
// the 99th-percentile frame with software drawing at 540x960, and peak memory at home.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/SceneRenderer.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

fs::path TempDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("shrine-bench-home-" + name + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// From the title through its login button: home without a server.
std::unique_ptr<GameApp> AtHome(const fs::path& dir) {
    AppOptions options;
    options.headless = true;
    options.dataDir = (dir / "data").string();
    auto app = std::make_unique<GameApp>(options);
    app->StepHeadless();
    app->TapHeadless(*app->GetEngine().Find("Canvas/LoginButton"));
    app->RunHeadless(2.0);
    return app;
}

void HomeFrameHeadless(benchmark::State& state) {
    fs::path dir = TempDir("frame");
    engine::Log::SetEcho(engine::LogEcho::Nothing);
    {
        auto app = AtHome(dir);
        for (auto _ : state)
            app->StepHeadless();
    }
    engine::Log::SetEcho(engine::LogEcho::Everything);
    fs::remove_all(dir);
}
BENCHMARK(HomeFrameHeadless)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Ten seconds of frames, each timed; the counters carry the median and the 99th percentile.
void HomeFrameDrawn(benchmark::State& state) {
    fs::path dir = TempDir("drawn");
    engine::Log::SetEcho(engine::LogEcho::Nothing);
    std::vector<double> frames;
    {
        auto app = AtHome(dir);
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            app->StepHeadless();
            engine::SceneRenderer::Current()->Draw();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            frames.push_back(seconds);
        }
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2] * 1000;
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1000;
    }
    engine::Log::SetEcho(engine::LogEcho::Everything);
    fs::remove_all(dir);
}
BENCHMARK(HomeFrameDrawn)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

// A whole process that goes home, lets her move for three seconds and draws a frame.
void PeakMemoryAtHome(benchmark::State& state) {
    fs::path dir = TempDir("memory");
    fs::path script = dir / "home.yaml";
    std::ofstream(script) << "- tap: LoginButton\n- seconds: 3\n- screenshot: home.png\n";
    long peakKb = 0;
    for (auto _ : state) {
        std::string data = (dir / "data").string(), shots = dir.string(), file = script.string();
        const char* argv[] = {SHRINE_BINARY,   "--headless",  "--script",
                              file.c_str(),    "--data-dir",  data.c_str(),
                              "--screenshots", shots.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, SHRINE_BINARY, nullptr, nullptr, const_cast<char**>(argv), environ)) {
            state.SkipWithError("cannot start shrine");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("shrine failed");
            break;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    fs::remove_all(dir);
}
BENCHMARK(PeakMemoryAtHome)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
