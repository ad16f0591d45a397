// The coin game during play, with a coin swiped into the box every second and a half: the
// CPU time of a headless frame without drawing, and the 99th-percentile frame with
// software drawing at 540x960.

#include <benchmark/benchmark.h>

#include "app/GameApp.h"
#include "bench/games/FrameTimes.h"
#include "bench/support/Iterations.h"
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
    static AppOptions Options(const shrine::test::TempDir& dir) {
        AppOptions options;
        options.headless = true;
        options.dataDir = dir.File("data");
        return options;
    }

    shrine::test::TempDir dir_;
    GameApp app_;
    int frame_ = 0;
};

void CoinGameFrame(benchmark::State& state) {
    PlayingGame game;
    for (auto _ : state)
        game.Frame();
}
BENCHMARK(CoinGameFrame)->Unit(benchmark::kMicrosecond)->Iterations(bench::FixedIterations(6000));

void CoinGameDrawnFrame(benchmark::State& state) {
    PlayingGame game;
    FrameTimes times;
    for (auto _ : state) {
        times.Measure([&] {
            game.Frame();
            engine::SceneRenderer::Current()->Draw();
        });
    }
    state.counters["p99_ms"] = times.Wall(99);
    state.counters["p99_cpu_ms"] = times.Cpu(99);
    state.counters["median_ms"] = times.Wall(50);
}
BENCHMARK(CoinGameDrawnFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::FixedIterations(1200));

}  // namespace

BENCHMARK_MAIN();
