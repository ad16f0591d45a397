// Costs on the software renderer at the game's 540x960 canvas, the slowest place it runs.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Bloom.h"
#include "engine/render/Display.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TempDir.h"

namespace engine::render {
namespace {

// BeginFrame comes before any painting. The near-white square is centred on the 540x960 canvas:
// 170 + 100 = 270 and 380 + 100 = 480.
void DrawScene(Display& display) {
    display.BeginFrame({0.1f, 0.1f, 0.2f, 1});
    Painter painter = display.GetPainter();
    painter.FillRect({170, 380, 200, 200}, {1, 0.95f, 0.8f, 1});
    painter.FillRect({0, 0, 540, 120}, {0.3f, 0.2f, 0.1f, 1});
}

// The baseline for BM_FrameWithBloom: the same scene and the same Apply call, so the difference
// between the two is the cost of the effect.
void BM_FrameWithoutBloom(benchmark::State& state) {
    auto display = Display::CreateHeadless();
    Bloom bloom(display->Renderer());
    for (auto _ : state) {
        DrawScene(*display);
        Painter painter = display->GetPainter();
        bloom.Apply(painter);  // intensity 0
    }
}
BENCHMARK(BM_FrameWithoutBloom)->Unit(benchmark::kMillisecond);

void BM_FrameWithBloom(benchmark::State& state) {
    auto display = Display::CreateHeadless();
    Bloom bloom(display->Renderer());
    // Set once before the loop, so every timed frame runs at the same strength.
    bloom.intensity = 3;
    for (auto _ : state) {
        DrawScene(*display);
        Painter painter = display->GetPainter();
        bloom.Apply(painter);
    }
}
BENCHMARK(BM_FrameWithBloom)->Unit(benchmark::kMillisecond);

// Into the folder, which the caller keeps for as long as it draws.
std::string WriteSvg(const shrine::test::TempDir& folder) {
    const auto path = folder.Path() / "sprite.svg";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the path is handed to a reader.
    std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="160">)"
                           R"(<ellipse cx="100" cy="80" rx="90" ry="70" fill="#d03030"/>)"
                           R"(<rect x="60" y="40" width="80" height="80" fill="#ffffff"/></svg>)";
    return path.string();
}

void BM_SvgRaster(benchmark::State& state) {
    auto display = Display::CreateHeadless();
    // Must stay alive through the loop, because each pass reads the file again.
    const shrine::test::TempDir folder;
    const std::string path = WriteSvg(folder);
    for (auto _ : state) {
        // A new cache on every pass starts empty, so Get has to produce the texture each time.
        // Building and destroying the cache is timed too.
        TextureCache cache(display->Renderer());
        benchmark::DoNotOptimize(cache.Get(path, {200, 160}));
    }
}
BENCHMARK(BM_SvgRaster)->Unit(benchmark::kMillisecond);

void BM_SvgCacheHit(benchmark::State& state) {
    auto display = Display::CreateHeadless();
    TextureCache cache(display->Renderer());
    const shrine::test::TempDir folder;
    const std::string path = WriteSvg(folder);
    // Fills the cache outside the timed loop. The loop then asks for the same path and size, so it
    // measures only the lookup.
    cache.Get(path, {200, 160});
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.Get(path, {200, 160}));
    }
}
BENCHMARK(BM_SvgCacheHit);

}  // namespace
}  // namespace engine::render

BENCHMARK_MAIN();
