// The first scene's costs: process start to the first drawn frame, peak memory, and the
// CPU time of a headless frame with and without software drawing at 540x960.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "bench/support/Iterations.h"
#include "engine/core/Log.h"
#include "engine/graphics/SceneRenderer.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

// One process that draws its first frame and exits; wall time and peak resident memory.
void StartToFirstFrame(benchmark::State& state) {
    const shrine::test::TempDir temp;
    const fs::path& dir = temp.Path();
    fs::path script = dir / "first-frame.yaml";
    std::ofstream(script) << "- screenshot: first.png\n";
    long peakKb = 0;
    for (auto _ : state) {
        std::string data = (dir / "data").string(), shots = dir.string(), file = script.string();
        const char* argv[] = {SHRINE_BINARY,   "--headless",  "--script",
                              file.c_str(),    "--data-dir",  data.c_str(),
                              "--screenshots", shots.c_str(), nullptr};
        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, SHRINE_BINARY, nullptr, nullptr, const_cast<char**>(argv), environ)) {
            state.SkipWithError("cannot start shrine");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("shrine failed");
            break;
        }
        state.SetIterationTime(elapsed.count());
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(StartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::FixedIterations(10));

void HeadlessFrame(benchmark::State& state) {
    bool draw = state.range(0) != 0;
    const shrine::test::TempDir temp;
    const fs::path& dir = temp.Path();
    engine::Log::SetEcho(engine::LogEcho::Nothing);
    {
        AppOptions options;
        options.headless = true;
        options.dataDir = (dir / "data").string();
        GameApp app(options);
        for (int i = 0; i < 60; ++i)
            app.StepHeadless();
        for (auto _ : state) {
            app.StepHeadless();
            if (draw)
                engine::SceneRenderer::Current()->Draw();
        }
    }
    engine::Log::SetEcho(engine::LogEcho::Everything);
    
}
BENCHMARK(HeadlessFrame)->Arg(0)->Arg(1)->ArgNames({"draw"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
