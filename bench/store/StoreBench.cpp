// The store's hot paths: a 20-key save (WAL, synchronous=FULL) on the data folder's
// disk, and the fortune collection's text at its full 70 entries.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/store/SecurePrefs.h"
#include "engine/store/Store.h"
#include "shell/store/PrefsUtility.h"

namespace {

// A real folder, not /tmp, which may be memory: fsync costs are what matters here.
// SHRINE_BENCH_DIR picks the disk; the bench works in a folder of its own below it,
// since it wipes that folder before and after.
std::filesystem::path BenchDir() {
    const char* dir = std::getenv("SHRINE_BENCH_DIR");
    std::filesystem::path path =
        (dir ? std::filesystem::path(dir) : std::filesystem::current_path()) / "store-bench-data";
    std::filesystem::remove_all(path);
    return path;
}

void PrefsSave20ChangedKeys(benchmark::State& state) {
    auto dir = BenchDir();
    engine::Store::Open(dir);
    int32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 15; ++i)
            engine::Prefs::SetInt("key" + std::to_string(i), round);
        for (int i = 0; i < 5; ++i)
            engine::SecurePrefs::SetInt("secure" + std::to_string(i), round);
        engine::Prefs::Save();
    }
    engine::Store::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(PrefsSave20ChangedKeys)->Unit(benchmark::kMicrosecond);

// 70 fortunes with messages of typical length (about 40 Japanese characters).
engine::IntStringDictionary FullCollection() {
    engine::IntStringDictionary d;
    for (int id = 1; id <= 70; ++id) {
        d.Add(id, "願い事は叶うでしょう。焦らずに待てば良い知らせが届きます。旅行は近場が吉。第" +
                      std::to_string(id) + "番");
    }
    return d;
}

void CollectionSerialize70(benchmark::State& state) {
    engine::IntStringDictionary d = FullCollection();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrefsUtility::Serialize(d));
    state.counters["text_bytes"] = static_cast<double>(PrefsUtility::Serialize(d).size());
}
BENCHMARK(CollectionSerialize70)->Unit(benchmark::kMicrosecond);

void CollectionDeserialize70(benchmark::State& state) {
    std::string text = PrefsUtility::Serialize(FullCollection());
    for (auto _ : state)
        benchmark::DoNotOptimize(PrefsUtility::Deserialize(text));
}
BENCHMARK(CollectionDeserialize70)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
