/*
 * Turns the command line into an AppOptions and throws UsageError with a readable message at the
 * first argument it cannot accept. ParseOptions walks the arguments once, left to right, so a
 * repeated option keeps its last value. The two development options are recognised, and listed by
 * Usage, in development builds alone.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <string_view>

#include "engine/core/Device.h"

namespace {

int ParseSize(const std::string& text, std::string_view which) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole text, so "540px" is refused, and the result must lie in 90
    // to 8192 inclusive.
    if (error != std::errc() || end != text.data() + text.size() || value < 90 || value > 8192) {
        throw UsageError("bad " + std::string(which) + ": " + text);
    }
    return value;
}

}  // namespace

std::string Usage() {
    std::string usage =
        "usage: shrine [--headless --script FILE] [--data-dir DIR] [--screenshots DIR]\n"
        "              [--size WIDTHxHEIGHT] [--fullscreen] [--scene NAME] [--verbose]";
    if (engine::Device::IsDevelopmentBuild())
        usage += " [--server URL] [--ca FILE]";
    return usage + "\n";
}

AppOptions ParseOptions(const std::vector<std::string>& args) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Stepping i here makes the loop skip the value it has just taken.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw UsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--script") {
            options.script = value();
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--screenshots") {
            options.screenshots = value();
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--scene") {
            options.firstScene = value();
        } else if (arg == "--size") {
            const std::string& size = value();
            // "540x960" splits at the first x into 540 and 960; a second x stays in the height
            // text and fails there.
            size_t x = size.find('x');
            if (x == std::string::npos)
                throw UsageError("bad size: " + size);
            options.width = ParseSize(size.substr(0, x), "width");
            options.height = ParseSize(size.substr(x + 1), "height");
        } else if (engine::Device::IsDevelopmentBuild() && arg == "--server") {
            options.server = value();
        } else if (engine::Device::IsDevelopmentBuild() && arg == "--ca") {
            options.caFile = value();
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
    // Checked after the loop so that --headless may come before or after --script.
    if (!options.script.empty() && !options.headless) {
        throw UsageError("--script runs headless: add --headless");
    }
    return options;
}
