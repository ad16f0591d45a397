// Frame loop and layout loading costs.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/LayoutFields.h"
#include "engine/core/LayoutLoader.h"
#include "engine/core/LayoutNode.h"
#include "engine/core/Resources.h"
#include "tests/support/TempDir.h"

namespace {

// These benchmarks time an engine frame over a thousand trivial components, and the stages of
// turning layout text into a scene. The layout ones share one generated YAML text: it is parsed
// alone, loaded from memory, or written to a file and loaded by scene name. Loading needs the
// component type registered under the name the text uses, and each pass empties the scene off the
// clock so that the next starts from the same state.
class Empty : public engine::Component {
  public:
    void Update() override {}
};

class Tuned : public engine::Component {
  public:
    float speed = 1;
    int count = 0;
    std::string label;
    // The keys added here match those LayoutOf writes for each item, so loading sets three fields
    // of different types per component.
    static void Fields(engine::FieldList<Tuned>& fields) {
        fields.Add("speed", &Tuned::speed).Add("count", &Tuned::count).Add("label", &Tuned::label);
    }
};

void FrameWithThousandCallbacks(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i)
        engine::CreateObject("o" + std::to_string(i)).AddComponent<Empty>();
    // One frame runs untimed, so work done only on a first frame stays out of the loop.
    engine.Frame(1.0f / 60);
    for (auto _ : state)
        engine.Frame(1.0f / 60);
}
BENCHMARK(FrameWithThousandCallbacks)->Unit(benchmark::kMicrosecond);

std::string LayoutOf(int objects) {
    std::string yaml =
        "objects:\n  - name: Root\n    rect: {anchorMin: [0, 0], anchorMax: [1, 1]}\n"
        "    children:\n";
    for (int i = 0; i < objects - 1; ++i) {
        yaml += "      - name: Item" + std::to_string(i) +
                "\n        position: [1, 2, 0]\n        components:\n"
                "          - {type: Bench.Tuned, speed: 2.5, count: 3, label: item}\n";
    }
    return yaml;
}

void ClearScene(engine::Engine& engine) {
    // The loop walks a local copy of the root list, since destroying objects while iterating the
    // scene's own list could invalidate it.
    auto roots = engine.ActiveScene().Roots();
    for (auto& root : roots)
        engine.DestroyNow(*root);
}

// The text to a layout tree alone, without building objects.
void ParseFiveHundredObjectLayout(benchmark::State& state) {
    std::string yaml = LayoutOf(500);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::LayoutNode::Parse(yaml, "bench.yaml"));
    // Total bytes over all iterations let the library report throughput beside the time per parse.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * yaml.size()));
}
BENCHMARK(ParseFiveHundredObjectLayout)->Unit(benchmark::kMillisecond);

// Parsing the text each time: a scene's first load in a run.
void LoadFiveHundredObjectLayoutCold(benchmark::State& state) {
    engine::ComponentRegistry::Register<Tuned>("Bench.Tuned");
    std::string yaml = LayoutOf(500);
    engine::Engine engine;
    for (auto _ : state) {
        engine::LayoutLoader::LoadSceneText(yaml, "bench.yaml", engine.ActiveScene());
        // Teardown is left out of the timing, yet must happen each pass or objects would pile up
        // in the scene.
        state.PauseTiming();
        ClearScene(engine);
        state.ResumeTiming();
    }
}
BENCHMARK(LoadFiveHundredObjectLayoutCold)->Unit(benchmark::kMillisecond);

// A scene file loaded again (the parse is kept): every later visit of a scene.
void LoadFiveHundredObjectLayout(benchmark::State& state) {
    engine::ComponentRegistry::Register<Tuned>("Bench.Tuned");
    const shrine::test::TempDir temp;
    const std::filesystem::path& dir = temp.Path();
    std::filesystem::create_directories(dir / "Scenes");
    std::ofstream(dir / "Scenes" / "Bench.yaml") << LayoutOf(500);
    // The resource roots are static state shared by the whole process, so they are saved here and
    // put back after the loop.
    auto roots = engine::Resources::Roots();
    engine::Resources::SetRoots({dir});
    engine::Engine engine;
    for (auto _ : state) {
        engine::LayoutLoader::LoadScene("Bench", engine.ActiveScene());
        state.PauseTiming();
        ClearScene(engine);
        state.ResumeTiming();
    }
    engine::Resources::SetRoots(roots);
}
BENCHMARK(LoadFiveHundredObjectLayout)->Unit(benchmark::kMillisecond);

}  // namespace
