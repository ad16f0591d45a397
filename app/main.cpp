// shrine: the game. A window by default; `--headless --script FILE` runs a script of
// steps on the manual clock and exits non-zero when an expectation fails.

#include <cstdio>
#include <exception>

#include "app/GameApp.h"
#include "app/ScriptRunner.h"
#ifdef __EMSCRIPTEN__
#include "app/PageHooks.h"
#endif

int main(int argc, char** argv) {
    AppOptions options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "shrine: %s\n%s", e.what(), Usage().c_str());
        return 2;
    }
    try {
        // Scripts expect log lines from the very start, scene loads included.
        engine::LogCapture log;
        GameApp app(options);
        if (!options.script.empty()) {
            return ScriptRunner(app, log).Run(options.script, options.screenshots);
        }
        if (options.headless) {
            std::fprintf(stderr, "shrine: --headless needs --script FILE\n");
            return 2;
        }
#ifdef __EMSCRIPTEN__
        ServePageHooks(app);
#endif
        return app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shrine: %s\n", e.what());
        return 1;
    }
}
