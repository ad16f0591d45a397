// The first scene's costs: process start to the first frame a window presents, and that
// process's peak memory, through the code a player's start runs (the window, real sound,
// the first scene); and the CPU time of a headless frame with and without software
// drawing at 540x960.
//
// Each start is a process of its own (this program again, with --start-once), so fonts,
// clips and caches come cold as they do for a player. Without a display (no DISPLAY) the
// window is SDL's offscreen one.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameApp.h"
#include "bench/support/Iterations.h"
#include "engine/core/Log.h"
#include "engine/graphics/SceneRenderer.h"
#include "tests/support/TempDir.h"

// One benchmark spawns the built binary for each iteration and hands its own wall time to the
// library; the other steps a GameApp inside this process and lets the library time the loop. Both
// keep their files in a temporary directory that lives as long as the benchmark function. The
// in-process one also changes the global log echo, so it sets that back at the end.
extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr const char* kStartOnce = "--start-once";

long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The child: the windowed game's start up to its first presented frame, whose time since
// `spawned` (the steady clock is the system's) goes into `result`; then a normal quit,
// not timed (SDL's dummy sound driver takes a buffer's length to close).
int StartOnce(const char* dataDir, const char* spawned, const char* result) {
    engine::Log::SetEcho(engine::LogEcho::Nothing);
    AppOptions options;
    options.dataDir = dataDir;
    GameApp app(options);
    app.StepHeadless();  // one frame of the platform's loop: input, the frame, the present
    std::ofstream(result) << static_cast<double>(Now() - std::stoll(spawned)) / 1e9;
    return 0;
}

// From the spawn to the first frame a process presents; the largest peak resident memory
// of those processes.
void StartToFirstFrame(benchmark::State& state) {
    const shrine::test::TempDir temp;
    const std::string data = (temp.Path() / "data").string();
    const std::string result = (temp.Path() / "first-frame").string();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    if (!getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    long peakKb = 0;
    for (auto _ : state) {
        const std::string spawned = std::to_string(Now());
        const char* argv[] = {self.c_str(),    kStartOnce,     data.c_str(),
                              spawned.c_str(), result.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ)) {
            state.SkipWithError("cannot start the game");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        double seconds = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !(std::ifstream(result) >> seconds)) {
            state.SkipWithError("the game's start failed");
            break;
        }
        state.SetIterationTime(seconds);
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

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == kStartOnce)
        return StartOnce(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
