// The jump game in flight: the course scrolls some 20 objects (pillars, score lines, coins)
// across the screen with the background strips. CPU per frame without drawing, the
// 99th-percentile frame with software drawing at 540x960, and the physics step alone.
//
// Pairs come every 0.65 s instead of the scene's 1.5 s, so the course holds about five
// pairs from spawn to clean-up; the cat is held still after the first tap (a crash would
// stop the course), so the numbers are the course's, not one run's.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameApp.h"
#include "bench/games/FrameTimes.h"
#include "bench/support/Iterations.h"
#include "engine/core/Log.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/ObstacleManager.h"
#include "tests/support/TempDir.h"

namespace {

class Flight {
  public:
    Flight() {
        AppOptions options;
        options.headless = true;
        options.dataDir = dir_.File("data");
        options.firstScene = "JumpGameScene";
        app_ = std::make_unique<GameApp>(options);
        // Quiet after start-up, which sets up the log of a headless run.
        engine::Log::SetEcho(engine::LogEcho::Nothing);
        engine::Input::Post({engine::PointerAction::Down, {270, 480}});
        engine::Input::Post({engine::PointerAction::Up, {270, 480}});
        app_->StepHeadless();
        auto* cat = app_->GetEngine().Find("CharaObject")->GetComponent<engine::Rigidbody2D>();
        cat->SetKinematic(true);
        cat->SetVelocity({0, 0});
        app_->GetEngine().FindObjectOfType<ObstacleManager>()->timeOut = 0.65f;
        // Until the first pairs have reached the clean-up zone: a steady course.
        for (int i = 0; i < 60 * 6; ++i)
            app_->StepHeadless();
    }
    ~Flight() {
        app_.reset();
        engine::Log::SetEcho(engine::LogEcho::Everything);
    }
    GameApp& App() { return *app_; }
    double CourseObjects() const {
        return static_cast<double>(app_->GetEngine().Find("obstacles_")->Children().size());
    }

  private:
    shrine::test::TempDir dir_;
    std::unique_ptr<GameApp> app_;
};

void JumpFlightFrame(benchmark::State& state) {
    Flight flight;
    double objects = 0;
    for (auto _ : state) {
        flight.App().StepHeadless();
        objects += flight.CourseObjects();
    }
    state.counters["course_objects"] = objects / static_cast<double>(state.iterations());
}
BENCHMARK(JumpFlightFrame)->Unit(benchmark::kMicrosecond);

void JumpFlightDrawnFrame(benchmark::State& state) {
    Flight flight;
    FrameTimes times;
    for (auto _ : state) {
        times.Measure([&] {
            flight.App().StepHeadless();
            engine::SceneRenderer::Current()->Draw();
        });
    }
    state.counters["p99_ms"] = times.Wall(99);
    state.counters["p99_cpu_ms"] = times.Cpu(99);
    state.counters["median_ms"] = times.Wall(50);
}
// Three and a half minutes of play: spawns, new pillar heights and clean-ups included.
BENCHMARK(JumpFlightDrawnFrame)
    ->Iterations(bench::FixedIterations(12000))
    ->Unit(benchmark::kMillisecond);

// Untimed before each physics step: a whole frame (which ends with the clean-up of what
// left the course) and one more scroll of the course, so every timed step has moved
// triggers to sync and contacts to find.
void JumpPhysicsStep(benchmark::State& state) {
    Flight flight;
    engine::Physics2D& physics = engine::Physics2D::Current();
    auto* course = flight.App().GetEngine().FindObjectOfType<ObstacleManager>();
    double objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        flight.App().StepHeadless();
        course->FixedUpdate();
        objects += flight.CourseObjects();
        state.ResumeTiming();
        physics.Step(0.02f);
    }
    state.counters["course_objects"] = objects / static_cast<double>(state.iterations());
}
BENCHMARK(JumpPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
