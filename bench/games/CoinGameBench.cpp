// The coin game during play, with a coin swiped into the box every second and a half: the
// CPU time of a headless frame without drawing, and the 99th-percentile frame with
// software drawing at 540x960.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "games/TimerManager.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kSwipeEvery = 90;  // frames

// The game in its coin scene, past the countdown, with a play that does not end.
class PlayingGame {
  public:
    PlayingGame() : app_(Options(dir_)) {
        engine::Log::SetEcho(engine::LogEcho::Nothing);
        engine::Random::Seed(7);
        app_.RunHeadless(0.1);
        app_.GetEngine().LoadScene("NewGameScene");
        app_.RunHeadless(0.1);
        app_.GetEngine()
            .FindByPathEnd("button_start", true)
            ->GetComponent<engine::Button>()
            ->Click();
        while (!TimerManager::Instance()->GetStartFlg())
            app_.StepHeadless();
        TimerManager::Instance()->EndTime = 1e9f;
    }
    ~PlayingGame() { engine::Log::SetEcho(engine::LogEcho::Everything); }

    // One frame of play; a player's swipe now and then.
    void Frame() {
        const int phase = frame_++ % kSwipeEvery;
        if (phase == 0)
            engine::Input::Post({engine::PointerAction::Down, {270, 150}});
        if (phase == 2)
            engine::Input::Post({engine::PointerAction::Up, {270, 500}});
        app_.StepHeadless();
    }

  private:
    static AppOptions Options(const TempDir& dir) {
        AppOptions options;
        options.headless = true;
        options.dataDir = dir.File("data");
        return options;
    }

    TempDir dir_;
    GameApp app_;
    int frame_ = 0;
};

void CoinGameFrame(benchmark::State& state) {
    PlayingGame game;
    for (auto _ : state)
        game.Frame();
}
BENCHMARK(CoinGameFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// This thread's CPU time in milliseconds: the frame's own work, whatever else the machine
// runs meanwhile.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, int percent) {
    std::sort(values.begin(), values.end());
    return values[values.size() * percent / 100];
}

void CoinGameDrawnFrame(benchmark::State& state) {
    PlayingGame game;
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        game.Frame();
        engine::SceneRenderer::Current()->Draw();
        cpu.push_back(ThreadCpuMs() - cpuStart);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.counters["p99_ms"] = Percentile(wall, 99);
    state.counters["p99_cpu_ms"] = Percentile(cpu, 99);
    state.counters["median_ms"] = Percentile(wall, 50);
}
BENCHMARK(CoinGameDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
