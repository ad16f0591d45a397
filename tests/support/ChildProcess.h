#pragma once
// Programs the tests start: the game, the server and its admin command.

#include <sys/types.h>

#include <string>
#include <vector>

namespace shrine::test {

// Starts args[0] with the rest as its arguments and this process's environment; its
// stderr goes to `stderrFd` and its stdout to `stdoutFd` when given. Throws when it
// cannot be started. The child is killed when the thread that started it ends, so start
// children from the test's own thread: a test killed at its timeout leaves nothing running.
pid_t Spawn(const std::vector<std::string>& args, int stderrFd = -1, int stdoutFd = -1);

// Waits for the child: its exit status, or 128 + the signal that ended it.
int WaitForExit(pid_t child);

}  // namespace shrine::test
