// The coin game's scores, played by the scripted players over many seeds: how often
// each score comes, the mean, the median and the share of plays that earn the ten-point
// chance. `bench_coin_scores [SEEDS]` (200 unless told; one when SHRINE_BENCH_ONCE is set).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/games/CoinPlayer.h"
#include "tests/support/TempDir.h"

namespace {

void Report(const char* name, std::vector<int> scores) {
    std::sort(scores.begin(), scores.end());
    std::map<int, int> counts;
    double sum = 0;
    for (int score : scores) {
        ++counts[score];
        sum += score;
    }
    const auto earned = std::count_if(scores.begin(), scores.end(), [](int s) { return s >= 10; });
    std::printf("%s: mean %.2f, median %d, 10+ in %.0f%% of %zu plays\n", name,
                sum / static_cast<double>(scores.size()), scores[scores.size() / 2],
                100.0 * static_cast<double>(earned) / static_cast<double>(scores.size()),
                scores.size());
    for (const auto& [score, count] : counts)
        std::printf("  %2d: %3d %s\n", score, count,
                    std::string(static_cast<size_t>(count), '#').c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // The test run that only checks it still works passes benchmark flags, not a count.
    const int asked = argc > 1 ? std::atoi(argv[1]) : 0;
    const int seeds = std::getenv("SHRINE_BENCH_ONCE") ? 1 : asked > 0 ? asked : 200;
    shrine::test::TempDir dir;
    AppOptions options;
    options.headless = true;
    options.dataDir = dir.File("data");
    GameApp app(options);
    engine::Log::SetEcho(engine::LogEcho::Nothing);
    app.RunHeadless(0.1);
    for (const auto& [name, style] : {std::pair{"good", CoinPlayerStyle::Good()},
                                      std::pair{"casual", CoinPlayerStyle::Casual()},
                                      std::pair{"blind", CoinPlayerStyle::Blind()}}) {
        std::vector<int> scores;
        for (int seed = 1; seed <= seeds; ++seed) {
            engine::Random::Seed(static_cast<uint32_t>(seed));
            app.GetEngine().LoadScene("NewGameScene");
            app.StepHeadless();
            app.StepHeadless();
            scores.push_back(CoinPlayer(app, style, static_cast<unsigned>(seed)).Play());
        }
        Report(name, scores);
    }
}
