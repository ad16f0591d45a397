#pragma once
// The desktop program's own command line; the game logic reads none of it.

#include <stdexcept>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    std::string script;       // YAML steps for the script runner (headless)
    std::string dataDir;      // the store's folder; empty: the user's data folder
    std::string screenshots;  // where `screenshot` steps write
    std::string server;       // API base URL (development builds' command line only)
    std::string caFile;       // CA bundle for it (development builds' command line only)
    int width = 540, height = 960;
    bool fullscreen = false;
    bool verbose = false;  // the debug log on the console too (headless runs always)
    std::string firstScene = "LoginScene";
};

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

AppOptions ParseOptions(const std::vector<std::string>& args);
std::string Usage();
