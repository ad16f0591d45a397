// A child process saves as fast as it can and is killed at an arbitrary moment, many
// times over; every time, the file must hold exactly one whole save.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/store/Prefs.h"
#include "engine/store/SecurePrefs.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

using engine::Prefs;
using engine::SecurePrefs;
using engine::Store;

namespace {

constexpr int kPlainKeys = 20;
constexpr int kSecureKeys = 5;

std::string PlainKey(int i) {
    return "plain" + std::to_string(i);
}
std::string SecureKey(int i) {
    return "secure" + std::to_string(i);
}

// Every key holds the number of the save that wrote it.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int ackFd) {
    Store::Open(dir);
    for (int32_t round = Prefs::GetInt(PlainKey(0)) + 1;; ++round) {
        for (int i = 0; i < kPlainKeys; ++i)
            Prefs::SetInt(PlainKey(i), round);
        for (int i = 0; i < kSecureKeys; ++i)
            SecurePrefs::SetString(SecureKey(i), std::to_string(round));
        Prefs::Save();
        if (write(ackFd, &round, sizeof round) != sizeof round)
            _exit(2);
    }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    std::string result = sqlite3_step(s) == SQLITE_ROW
                             ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                             : "no answer";
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

TEST(StoreCrash, AKillDuringSavesLeavesTheLastWholeSave) {
    shrine::test::TempDir dir;
    std::mt19937 random(20180304);
    int32_t lastSeen = 0;
    for (int run = 0; run < 60; ++run) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveForever(dir.Path(), pipeFds[1]);
        }
        close(pipeFds[1]);
        // Let it finish a few saves, then kill it wherever it is.
        int32_t acknowledged = lastSeen;
        for (int n = std::uniform_int_distribution<int>(1, 8)(random); n > 0; --n) {
            ASSERT_EQ(read(pipeFds[0], &acknowledged, sizeof acknowledged),
                      static_cast<ssize_t>(sizeof acknowledged));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Saves the child finished before the kill landed are acknowledged too.
        for (int32_t later = 0; read(pipeFds[0], &later, sizeof later) == sizeof later;) {
            acknowledged = later;
        }
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        ASSERT_EQ(IntegrityCheck(dir.Path() / Store::kFileName), "ok");
        Store::Open(dir.Path());
        const int32_t saved = Prefs::GetInt(PlainKey(0));
        // The acknowledged save is durable; the one in flight may or may not have landed.
        EXPECT_GE(saved, acknowledged);
        EXPECT_LE(saved, acknowledged + 1);
        for (int i = 0; i < kPlainKeys; ++i)
            ASSERT_EQ(Prefs::GetInt(PlainKey(i)), saved) << "run " << run;
        for (int i = 0; i < kSecureKeys; ++i) {
            ASSERT_EQ(SecurePrefs::GetString(SecureKey(i)), std::to_string(saved)) << "run " << run;
        }
        Store::Close();
        lastSeen = saved;
    }
}

}  // namespace
