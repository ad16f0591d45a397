#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

namespace shrine::test {
namespace {

// What ctest's timeout does to a test that started servers: the test process dies by
// SIGKILL, with no chance to clean up. Its children must die with it.
TEST(ChildProcess, AChildDiesWithTheProcessThatStartedIt) {
    // Orphans come to this process, so the grandchild can be waited for here.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int pids[2];
    ASSERT_EQ(pipe(pids), 0);
    const pid_t testProcess = fork();
    ASSERT_GE(testProcess, 0);
    if (testProcess == 0) {
        const pid_t server = Spawn({"/bin/sleep", "600"});
        [[maybe_unused]] ssize_t written = write(pids[1], &server, sizeof server);
        pause();
        _exit(0);
    }
    pid_t server = 0;
    ASSERT_EQ(read(pids[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
    close(pids[0]);
    close(pids[1]);
    kill(testProcess, SIGKILL);
    ASSERT_EQ(WaitForExit(testProcess), 128 + SIGKILL);
    EXPECT_EQ(WaitForExit(server), 128 + SIGKILL);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(ChildProcess, AProgramThatCannotStartIsAnError) {
    EXPECT_THROW(Spawn({"/nonexistent/shrine-server"}), std::system_error);
    EXPECT_EQ(WaitForExit(Spawn({"/bin/sh", "-c", "exit 3"})), 3);
}

}  // namespace
}  // namespace shrine::test
