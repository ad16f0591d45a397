#pragma once
// Runs the real `shrine` binary headless on a script, in a data folder of its own that is
// removed afterwards, so a run never sees what an earlier one stored.

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace shrine::test {

class ShrineRunner {
  public:
    ShrineRunner(std::filesystem::path binary, std::filesystem::path screenshotDir);
    ShrineRunner(const ShrineRunner&) = delete;
    ShrineRunner& operator=(const ShrineRunner&) = delete;

    // The program's exit status (0: every step held); throws when it cannot be started.
    int Run(const std::string& scene, const std::filesystem::path& script);

  private:
    std::filesystem::path binary_, screenshotDir_;
    TempDir dataDir_;
};

}  // namespace shrine::test
