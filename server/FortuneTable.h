#pragma once
// The game's fortune master data, read from the same file the game ships, so the
// server's draws and the game's texts never drift apart.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shrine_server {

struct Fortune {
    int id = 0;
    std::string grade;
    std::string description;
    int points = 0;
};

class FortuneTable {
  public:
    static constexpr size_t kDrawable = 70;

    // Throws with the file and line of the first bad row.
    static FortuneTable Load(const std::filesystem::path& path);
    // Omikuji points of a grade code; 0 for an unknown code.
    static int PointsOf(const std::string& grade);

    const Fortune& Draw() const;

  private:
    std::vector<Fortune> fortunes_;
};

}  // namespace shrine_server
