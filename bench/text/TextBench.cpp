// What a label pays when its text changes: parse, break, lay out and draw a fortune text.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/Text.h"

namespace {

// Mixes a colour tag, a line break, Japanese text with punctuation, a Latin word and digits, so
// one string takes the parser and the line breaker through several kinds of input.
const std::string kFortune =
    "<color=red>大吉</color>\n願い事は叶うでしょう。焦らず「時」を待ちなさい。"
    "失せ物は見つかります。旅行は吉、Tokyo方面が良いでしょう。商売は利益あり、"
    "学問は努力次第で2024年中に実を結びます。";

const engine::TextBox kBox{.width = 600, .height = 400, .align = engine::HAlign::Center};

void BM_ParseMarkup(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::ParseMarkup(kFortune));
    }
}
BENCHMARK(BM_ParseMarkup);

void BM_BreakOpportunities(benchmark::State& state) {
    for (auto _ : state) {
        // Takes the raw string, colour tags included, not the parsed runs that layout works on.
        benchmark::DoNotOptimize(engine::BreakOpportunities(kFortune));
    }
}
BENCHMARK(BM_BreakOpportunities);

// Parsing and the font lookup happen before the loop, so only the layout is timed.
void BM_LayoutText(benchmark::State& state) {
    auto runs = engine::ParseMarkup(kFortune);
    const engine::Font& font = engine::FontLibrary::Get(32);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::LayoutText(runs, kBox, font));
    }
}
BENCHMARK(BM_LayoutText)->Unit(benchmark::kMicrosecond);

void BM_LayoutTextShrinkToFit(benchmark::State& state) {
    auto runs = engine::ParseMarkup(kFortune);
    engine::TextBox box = kBox;
    // A height of 150 instead of 400, with font size 48 instead of 32, leaves the same text much
    // less room while shrinkToFit is on.
    box.height = 150;
    box.shrinkToFit = true;
    const engine::Font& font = engine::FontLibrary::Get(48);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::LayoutText(runs, box, font));
    }
}
BENCHMARK(BM_LayoutTextShrinkToFit)->Unit(benchmark::kMicrosecond);

void BM_RenderText(benchmark::State& state) {
    // The layout is made once and reused, so the loop times drawing alone.
    auto layout =
        engine::LayoutText(engine::ParseMarkup(kFortune), kBox, engine::FontLibrary::Get(32));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::RenderText(layout));
    }
}
BENCHMARK(BM_RenderText)->Unit(benchmark::kMicrosecond);

}  // namespace
