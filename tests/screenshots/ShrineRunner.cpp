#include "ShrineRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace screenshots {

ShrineRunner::ShrineRunner(std::filesystem::path binary, std::filesystem::path screenshotDir)
    : binary_(std::move(binary)), screenshotDir_(std::move(screenshotDir)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "shrine-shot.XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    dataDir_ = pattern;
    std::filesystem::create_directories(screenshotDir_);
}

ShrineRunner::~ShrineRunner() {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

int ShrineRunner::Run(const std::string& scene, const std::filesystem::path& script) {
    std::vector<std::string> args = {
        binary_.string(), "--headless",           "--scene",    scene,
        "--script",       script.string(),        "--data-dir", dataDir_.string(),
        "--screenshots",  screenshotDir_.string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        // No window and no sound card: the same drivers the test suite names everywhere.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) {
        throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        throw std::runtime_error("cannot start " + binary_.string());
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace screenshots
