// The fortune screens' frame costs in the real game, headless at 540x960: the reveal scene
// while its glow swells and the result scene, each without drawing (the frame's CPU) and
// with software drawing (the 99th-percentile frame a machine without a GPU sees); and the
// draw button's press to the reveal scene's first fully visible frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "bench/support/Iterations.h"
#include "engine/core/Log.h"
#include "engine/graphics/BloomVolume.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "fortune/Omikuji/Button.h"
#include "fortune/OmikujiData.h"
#include "shell/FadeManager.h"
#include "shell/store/PrefKeys.h"
#include "tests/support/TempDir.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr double kFrameBudget = 1.0 / 60;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// This thread's CPU time: what a frame costs even when a loaded machine delays it.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct FrameTime {
    double wall = 0;
    double cpu = 0;
};

// Per-frame samples: median and 99th percentile of wall time, and 99th of thread CPU time,
// in milliseconds.
void ReportPercentiles(benchmark::State& state, const std::vector<FrameTime>& frames) {
    if (frames.empty())
        return;
    auto percentile = [&](double FrameTime::*which, double q) {
        std::vector<double> values;
        for (const FrameTime& f : frames)
            values.push_back(f.*which);
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1, static_cast<size_t>(q * values.size()))] * 1e3;
    };
    state.counters["p50_ms"] = percentile(&FrameTime::wall, 0.5);
    state.counters["p99_ms"] = percentile(&FrameTime::wall, 0.99);
    state.counters["p99_cpu_ms"] = percentile(&FrameTime::cpu, 0.99);
}

class QuietGame {
  public:
    explicit QuietGame(const std::string& firstScene) {
        engine::Log::SetEcho(engine::LogEcho::Nothing);
        AppOptions options;
        options.headless = true;
        options.dataDir = (dir_.Path() / "data").string();
        options.firstScene = firstScene;
        app_ = std::make_unique<GameApp>(options);
    }
    ~QuietGame() {
        app_.reset();
        engine::Log::SetEcho(engine::LogEcho::Everything);
    }
    GameApp& App() { return *app_; }
    engine::GameObject& Find(const std::string& path) {
        return *app_->GetEngine().FindByPathEnd(path, false);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            app_->StepHeadless();
    }
    // One frame, drawn in its render phase as a window draws it when `draw`.
    FrameTime Frame(bool draw) {
        engine::SceneRenderer::Current()->SetDrawEveryFrame(draw);
        const auto start = Clock::now();
        const double cpu = ThreadSeconds();
        app_->StepHeadless();
        return {Seconds(start), ThreadSeconds() - cpu};
    }

  private:
    shrine::test::TempDir dir_;
    std::unique_ptr<GameApp> app_;
};

// A scene's frames, headless and software-drawn, each timed by itself.
void SceneFrames(benchmark::internal::Benchmark* frames) {
    frames->Arg(0)
        ->Arg(1)
        ->ArgNames({"draw"})
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(bench::FixedIterations(1200));
}

void RevealWhileGlowing(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    Base::OmikujiData::OmikujiData_d(23, "CHUKICHI", "新しい習い事を始めるのに良い時期です。", 0);
    QuietGame game("OmikujiScene");
    game.Run(30);
    auto& box = *game.Find("OmikujiBox").GetComponent<Omikuji::Button>();
    auto& glow = *game.Find("PostProcess").GetComponent<engine::BloomVolume>();
    for (int i = 0; i < Omikuji::Button::kTapsToOpen; ++i)
        box.MoveScene();
    std::vector<FrameTime> samples;
    const int readBacksBefore = engine::SceneRenderer::Current()->BloomReadBacks();
    for (auto _ : state) {
        // Keep it glowing: just short of the limit it starts over from the profile's value.
        if (glow.intensity > Omikuji::Button::kGlowLimit - 0.5f)
            glow.intensity = 1;
        const FrameTime frame = game.Frame(draw);
        state.SetIterationTime(frame.wall);
        samples.push_back(frame);
    }
    const int readBacks = engine::SceneRenderer::Current()->BloomReadBacks() - readBacksBefore;
    state.counters["read_backs"] = readBacks;
    ReportPercentiles(state, samples);
}
BENCHMARK(RevealWhileGlowing)->Apply(SceneFrames);

void Result(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    Base::OmikujiData::OmikujiData_d(23, "CHUKICHI", "新しい習い事を始めるのに良い時期です。", 0);
    QuietGame game("ResultScene");
    game.Run(30);
    std::vector<FrameTime> samples;
    for (auto _ : state) {
        const FrameTime frame = game.Frame(draw);
        state.SetIterationTime(frame.wall);
        samples.push_back(frame);
    }
    ReportPercentiles(state, samples);
}
BENCHMARK(Result)->Apply(SceneFrames);

// From the draw button's click to the reveal scene's first fully visible frame, every frame
// drawn. The fade itself takes its 0.3 s each way on the engine clock; what counts is what the
// frames cost beyond their 1/60 s, the longest frame, and the first frame the fade no longer
// hides fully (where a late raster shows as a hitch). The first press meets cold caches.
void PressToReveal(benchmark::State& state) {
    QuietGame game("LoginScene");
    game.Run(30);
    double coldWorst = 0, coldFirstVisible = 0, worst = 0, firstVisible = 0, beyond = 0, total = 0;
    int coldBlackFrames = 0, presses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.App().GetEngine().LoadSceneNow("GameScene");
        for (int i = 0; i < 10; ++i)
            game.Frame(true);  // home as the player sees it, its pictures drawn
        PrefKeys::Write(PrefKeys::NowTime, "2018/03/04 2:27:52");  // a free draw
        auto* button = game.Find("ShowOmikujiDrawButton").GetComponent<engine::Button>();
        const FadeManager& fade = *FadeManager::Instance();
        state.ResumeTiming();
        const auto start = Clock::now();
        button->Click();
        double pressWorst = 0, pressBeyond = 0, pressFirstVisible = -1;
        int blackFrames = 0;
        do {
            const bool reveal = game.App().GetEngine().ActiveScene().Name() == "OmikujiScene";
            const double frame = game.Frame(true).wall;
            pressWorst = std::max(pressWorst, frame);
            pressBeyond += std::max(0.0, frame - kFrameBudget);
            // The alpha the frame was drawn with: the fade sets it before the render phase.
            if (reveal && fade.fadeAlpha >= 1)
                ++blackFrames;
            if (reveal && pressFirstVisible < 0 && fade.fadeAlpha < 1)
                pressFirstVisible = frame;
        } while (fade.isFading);
        const double elapsed = Seconds(start);
        state.SetIterationTime(elapsed);
        if (presses++ == 0) {
            coldWorst = pressWorst;
            coldFirstVisible = pressFirstVisible;
            coldBlackFrames = blackFrames;
        } else {
            worst = std::max(worst, pressWorst);
            firstVisible = std::max(firstVisible, pressFirstVisible);
            beyond = std::max(beyond, pressBeyond);
            total += elapsed;
        }
    }
    state.counters["cold_worst_frame_ms"] = coldWorst * 1e3;
    state.counters["cold_first_visible_ms"] = coldFirstVisible * 1e3;
    state.counters["cold_black_frames"] = coldBlackFrames;
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["first_visible_ms"] = firstVisible * 1e3;
    state.counters["beyond_fade_ms"] = beyond * 1e3;
    state.counters["all_frames_ms"] = presses > 1 ? total / (presses - 1) * 1e3 : 0;
}
BENCHMARK(PressToReveal)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::FixedIterations(20));

}  // namespace

BENCHMARK_MAIN();
