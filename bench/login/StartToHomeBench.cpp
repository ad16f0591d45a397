// From start to the home scene for a returning player, headless against a local
// shrine-server: the game is built, the title's start opens the terms panel, consent
// authenticates, and the fade brings the home scene. Wall time is what a player waits
// on this machine; "engine_s" is the game clock at arrival (fades and panel included).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/support/Iterations.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using shrine::test::GameSession;
using shrine::test::ServerProcess;

// Made before the server, so it goes after it, with the folder.
const fs::path& Root() {
    static const shrine::test::TempDir root;
    return root.Path();
}

ServerProcess& Server() {
    static ServerProcess server(Root() / "server");
    return server;
}

void RunUntilHome(GameSession& game) {
    if (!game.Until([&] { return game.Scene() == "GameScene"; }, 600))
        throw std::runtime_error("the home scene never came");
}

// A device that has logged in once.
fs::path ReturningDevice() {
    fs::path device = Root() / "returning";
    if (fs::exists(device))
        return device;
    GameSession game(Server().BaseUrl(), Server().CaFile(), device);
    game.Run(0.1f);
    game.ConsentAs("計測の巫女");
    RunUntilHome(game);
    return device;
}

void BM_ReturningPlayerStartToHome(benchmark::State& state) {
    fs::path device = ReturningDevice();
    double engineSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        GameSession game(Server().BaseUrl(), Server().CaFile(), device);
        game.Run(0.1f);
        game.Tap("StartButton");
        game.Run(0.3f);
        game.Tap("ConsentButton");
        RunUntilHome(game);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        engineSeconds = game.App().GetEngine().GetTime().time;
        Server().TakeRequests();
    }
    state.counters["engine_s"] = engineSeconds;
}
BENCHMARK(BM_ReturningPlayerStartToHome)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::FixedIterations(10));

}  // namespace

BENCHMARK_MAIN();
