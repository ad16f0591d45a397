// The ranking panel with 100 rows, headless on the software renderer at 540x960, against a
// local HTTPS peer that answers "game/ranking" with 100 entries (the reference server
// lists ten at most).
//   RankingTapToRows: wall time from a tap on the ranking button to the frame that draws
//     the rows, the panel's 0.3 s fade excluded: the fade runs on the manual clock, so it
//     costs only the frames stepped through it. "engine_s" is the game time it took.
//   RankingScrollFrame: a frame of the list scrolled by a drag, drawn; the 99th percentile of its
//     wall time and of this thread's processor time (steady on a loaded machine).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "bench/games/FrameTimes.h"
#include "bench/support/Iterations.h"
#include "engine/core/Log.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollList.h"
#include "shell/store/PrefKeys.h"
#include "tests/support/GameServerOverride.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHttpsServer.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string HundredEntries() {
    std::string list;
    for (int rank = 1; rank <= 100; ++rank) {
        list += (list.empty() ? "" : ",") + std::string(R"({"rank":)") + std::to_string(rank) +
                R"(,"name":"プレイヤー)" + std::to_string(rank) + R"(","record":)" +
                std::to_string(10000 - rank * 7) + "}";
    }
    return R"({"code":0,"args":{"topRanking":[)" + list +
           R"(],"userRanking":[],"version":"0.0.0","mainteFlg":false}})";
}

class RankingHome : public HeadlessDriver {
  public:
    RankingHome() {
        engine::Log::SetEcho(engine::LogEcho::Nothing);
        shrine::test::ScriptedReply ranking;
        ranking.body = HundredEntries();
        peer_.SetDefaultReply(ranking);
        AppOptions options;
        options.headless = true;
        options.dataDir = (data_.Path() / "device").string();
        options.caFile = peer_.CaFile();
        app_ = std::make_unique<GameApp>(options);
        Drive(*app_);
        PrefKeys::Write(PrefKeys::UserId, "7");
        PrefKeys::Write(PrefKeys::SessionToken, "session");
        app_->GetEngine().LoadSceneNow("GameScene");
        app_->RunHeadless(0.5);
    }
    ~RankingHome() {
        app_.reset();
        engine::Log::SetEcho(engine::LogEcho::Everything);
    }

    size_t Rows() {
        size_t rows = 0;
        for (const auto& row : Object("RankingContent/Rows").Children())
            rows += row->DestroyQueued() ? 0 : 1;
        return rows;
    }
    void Draw() { engine::SceneRenderer::Current()->Draw(); }

  private:
    shrine::test::TempDir data_;
    shrine::test::TestHttpsServer peer_;
    shrine::test::GameServerOverride urls_{peer_.BaseUrl() + "api/"};
    std::unique_ptr<GameApp> app_;
};

void RankingTapToRows(benchmark::State& state) {
    RankingHome home;
    double engineSeconds = 0;
    FrameTimes times;
    for (auto _ : state) {
        const double engineStart = home.App().GetEngine().GetTime().time;
        const auto start = Clock::now();
        times.Measure([&] {
            home.Tap("RankingButton");
            while (home.Rows() < 100)
                home.App().StepHeadless();
            home.App().StepHeadless();  // the rows stacked in their list
            home.Draw();
        });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        engineSeconds = home.App().GetEngine().GetTime().time - engineStart;

        state.PauseTiming();
        // Closed again, and past the button's one-second throttle.
        home.Tap("RankingCloseButton");
        home.App().RunHeadless(1.2);
        state.ResumeTiming();
    }
    state.counters["engine_s"] = engineSeconds;
    state.counters["median_cpu_ms"] = times.Cpu(50);
}
BENCHMARK(RankingTapToRows)
    ->UseManualTime()
    ->Iterations(bench::FixedIterations(30))
    ->Unit(benchmark::kMillisecond);

void RankingScrollFrame(benchmark::State& state) {
    RankingHome home;
    home.Tap("RankingButton");
    home.App().RunHeadless(0.5);
    auto& list = *home.Object("RankingContent").GetComponent<engine::ScrollList>();
    const engine::Vector2 centre = home.App().ScreenPointOf(home.Object("RankingContent"));
    engine::Input::Post({engine::PointerAction::Down, centre});
    home.App().StepHeadless();
    FrameTimes times;
    float y = centre.y;
    float step = 24;  // pixels a frame: the whole list in about five seconds
    for (auto _ : state) {
        // Back and forth between the ends, one press per sweep.
        if ((step > 0 && list.Offset() >= list.MaxOffset()) || (step < 0 && list.Offset() <= 0)) {
            engine::Input::Post({engine::PointerAction::Up, {centre.x, y}});
            home.App().StepHeadless();
            step = -step;
            y = centre.y;
            engine::Input::Post({engine::PointerAction::Down, {centre.x, y}});
            home.App().StepHeadless();
        }
        y += step;
        engine::Input::Post({engine::PointerAction::Move, {centre.x, y}});
        const auto start = Clock::now();
        times.Measure([&] {
            home.App().StepHeadless();
            home.Draw();
        });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["p99_ms"] = times.Wall(99);
    state.counters["p99_cpu_ms"] = times.Cpu(99);
}
BENCHMARK(RankingScrollFrame)
    ->UseManualTime()
    ->Iterations(bench::FixedIterations(2400))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
