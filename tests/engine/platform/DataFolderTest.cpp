/*
 * Pins down how the user data folder is chosen from XDG_DATA_HOME and HOME, and that AppDataFolder
 * throws a runtime_error naming both variables when neither gives a folder.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/ScopedEnv.h"

namespace engine {
namespace {

using shrine::test::ScopedEnv;

TEST(UserDataFolder, FollowsTheXdgRule) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::filesystem::path> want;
    };
    // An absolute XDG_DATA_HOME wins even without HOME. A relative, empty or unset one falls back
    // to .local/share under HOME, and an empty HOME counts as no HOME, so the last two rows give
    // nullopt.
    const Case cases[] = {
        {"/srv/data", "/home/miko", "/srv/data/omikuji-shrine"},
        {"relative/ignored", "/home/miko", "/home/miko/.local/share/omikuji-shrine"},
        {"", "/home/miko", "/home/miko/.local/share/omikuji-shrine"},
        {nullptr, "/home/miko", "/home/miko/.local/share/omikuji-shrine"},
        {"/srv/data", nullptr, "/srv/data/omikuji-shrine"},
        {"relative", "", std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserDataFolder("omikuji-shrine"), c.want)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST(AppDataFolder, IsTheUserDataFolderOrAClearError) {
    {
        // The block ends this setting before the same variable is unset below, so the two
        // overrides never overlap.
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(AppDataFolder("shrine-server"), "/srv/data/shrine-server");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    try {
        AppDataFolder("omikuji-shrine");
        FAIL() << "a folder out of nothing";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("neither XDG_DATA_HOME nor HOME"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace engine
