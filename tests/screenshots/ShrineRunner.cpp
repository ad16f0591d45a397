/*
 * Turns a scene and a script into a command line for the binary, then blocks until that process
 * ends and returns its status. The data folder belongs to the runner, so two Run calls on one
 * runner share it; a fresh start needs a new runner.
 */
#include "ShrineRunner.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace shrine::test {

ShrineRunner::ShrineRunner(std::filesystem::path binary, std::filesystem::path screenshotDir)
    : binary_(std::move(binary)), screenshotDir_(std::move(screenshotDir)) {
    std::filesystem::create_directories(screenshotDir_);
}

int ShrineRunner::Run(const std::string& scene, const std::filesystem::path& script) {
    std::vector<std::string> args = {
        binary_.string(), "--headless",           "--scene",    scene,
        "--script",       script.string(),        "--data-dir", dataDir_.Path().string(),
        "--screenshots",  screenshotDir_.string()};
    // No window and no sound card: the same drivers the test suite names everywhere.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return shrine::test::WaitForExit(shrine::test::Spawn(args));
}

}  // namespace shrine::test
