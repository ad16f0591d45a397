// The data folder keeps the mode it was given, a folder others can write to is refused,
// and what holds player data is owner-only.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <stdexcept>

#include "server/ShrineServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace shrine::test {
namespace {

// The mask drops the file type but keeps the sticky bit, which the 01777 case needs. If stat
// fails, the expectation is recorded and the zeroed struct yields mode 0.
mode_t Mode(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

shrine_server::ServerOptions OptionsFor(const std::filesystem::path& dir) {
    shrine_server::ServerOptions options;
    options.dataDir = dir;
    // Port 0 lets the system pick a free port, so tests do not collide.
    options.port = 0;
    options.requestLog = nullptr;
    return options;
}

// The game's rule, so a development build finds the server's CA where the server put it:
// a relative XDG_DATA_HOME is invalid and ignored, and no folder at all is said, not
// guessed in the working directory.
TEST(DataFolderTest, TheDefaultFollowsTheXdgRule) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::filesystem::path> want;
    };
    const Case cases[] = {
        {"/srv/data", "/home/kannushi", "/srv/data/shrine-server"},
        {"relative", "/home/kannushi", "/home/kannushi/.local/share/shrine-server"},
        {nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(shrine_server::ServerOptions::DefaultDataDir(), c.want)
            << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataFolderTest, ExistingFoldersKeepTheirModeAndSharedOnesAreRefused) {
    const TempDir root;
    struct Case {
        const char* name;
        mode_t mode;
        bool accepted;
    };
    // The sticky bit does not help: a folder like /tmp is refused because others can write to it.
    const Case cases[] = {
        {"owner-only", 0700, true},
        {"readable", 0755, true},
        {"like-tmp", 01777, false},
        {"group-writable", 0770, false},
    };
    for (const auto& c : cases) {
        const auto dir = root.Path() / c.name;
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        // The umask filters the mode given to mkdir but not the one given to chmod, so only this
        // sets the exact bits.
        ASSERT_EQ(::chmod(dir.c_str(), c.mode), 0);
        try {
            // Start is not called: the constructor alone has to refuse the folder, with an error
            // that names it.
            shrine_server::ShrineServer server(OptionsFor(dir));
            EXPECT_TRUE(c.accepted) << c.name;
        } catch (const std::runtime_error& error) {
            EXPECT_FALSE(c.accepted) << c.name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(dir.string()), std::string::npos);
        }
        // Checked after both outcomes, so a refused folder must be left unchanged too.
        EXPECT_EQ(Mode(dir), c.mode) << c.name;
    }
}

TEST(DataFolderTest, ANewFolderTheDatabaseAndTheKeysAreOwnerOnly) {
    const TempDir root;
    // Neither level exists yet, so the parent has to be created as well.
    const auto dir = root.Path() / "new" / "data";
    shrine_server::ShrineServer server(OptionsFor(dir));
    // The server stays alive through the checks, since SQLite normally deletes the -wal file when
    // the last connection closes.
    server.Start();
    EXPECT_EQ(Mode(dir), 0700u);
    for (const char* name : {"shrine.db", "shrine.db-wal", "ca-key.pem", "server-key.pem"}) {
        EXPECT_EQ(Mode(dir / name), 0600u) << name;
    }
    // The certificate holds no private key and is readable by everyone, unlike the key files
    // above.
    EXPECT_EQ(Mode(dir / "ca.pem"), 0644u);
}

}  // namespace
}  // namespace shrine::test
