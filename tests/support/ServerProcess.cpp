/*
 * Runs the server as a child process and learns its port from its stderr, then treats the rest of
 * that pipe as the request log. The constructor blocks until the port is known and only then makes
 * the pipe non-blocking, so TakeRequests collects what has arrived and returns. Admin starts a
 * separate, short-lived process on the same data folder and database.
 */
#include "tests/support/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

#include "tests/support/ChildProcess.h"

namespace shrine::test {

ServerProcess::ServerProcess(std::filesystem::path dataDir, std::string database, bool requestLog)
    : dataDir_(std::move(dataDir)), database_(std::move(database)) {
    std::filesystem::create_directories(dataDir_);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    // Port 0 lets the system pick a free port, which is why the real one has to be read back.
    std::vector<std::string> command{SHRINE_SERVER_BINARY, "serve",    "--data-dir",
                                     dataDir_.string(),    "--listen", "127.0.0.1:0",
                                     "--test-clock"};
    if (!database_.empty()) {
        command.insert(command.end(), {"--database", database_});
    }
    if (!requestLog) {
        command.push_back("--quiet");
    }
    pid_ = Spawn(command, pipeFds[1]);
    // With this copy of the write end open, a server that exits early would never give end-of-file
    // and the loop below would hang.
    close(pipeFds[1]);

    // The first line names the port; everything after it is the request log.
    log_ = pipeFds[0];
    static const std::regex listening(R"(listening on https://127\.0\.0\.1:(\d+)/api/)");
    std::string first;
    char c = 0;
    // One byte at a time, so nothing after the port line is taken from the pipe; request lines
    // stay there for TakeRequests.
    while (port_ == 0 && read(log_, &c, 1) == 1) {
        if (c != '\n') {
            first += c;
            continue;
        }
        std::smatch m;
        if (std::regex_search(first, m, listening))
            port_ = std::stoi(m[1]);
        first.clear();
    }
    if (port_ == 0)
        throw std::runtime_error("shrine-server exited before it listened");
    fcntl(log_, F_SETFL, fcntl(log_, F_GETFL) | O_NONBLOCK);
}

ServerProcess::~ServerProcess() {
    // The log first: a server blocked on a full pipe of requests nobody took would never
    // get from the signal to its exit.
    close(log_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

void ServerProcess::Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    // Tells the destructor that the child is already reaped. A kill with -1 would signal every
    // process this one may signal.
    pid_ = -1;
}

std::string ServerProcess::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/api/";
}

std::vector<std::string> ServerProcess::TakeRequests() {
    char buffer[4096];
    ssize_t n = 0;
    // Ends on a negative result when the pipe is empty for now, and on 0 once the server is gone.
    while ((n = read(log_, buffer, sizeof buffer)) > 0)
        pending_.append(buffer, static_cast<size_t>(n));
    // Skips the first word and the /api/ prefix: "POST /api/login/createUser ..." gives
    // "login/createUser".
    static const std::regex request(R"(^\S+ /api/(\S+) )");
    std::vector<std::string> paths;
    size_t lineEnd = 0;
    // Takes whole lines only; a line cut off by the read waits in pending_ for its end in a later
    // call.
    while ((lineEnd = pending_.find('\n')) != std::string::npos) {
        std::string line = pending_.substr(0, lineEnd);
        pending_.erase(0, lineEnd + 1);
        std::smatch m;
        if (std::regex_search(line, m, request))
            paths.push_back(m[1]);
    }
    return paths;
}

std::string ServerProcess::Admin(const std::vector<std::string>& args) const {
    std::vector<std::string> command{SHRINE_SERVER_BINARY, "admin", "--data-dir",
                                     dataDir_.string()};
    if (!database_.empty()) {
        command.insert(command.end(), {"--database", database_});
    }
    command.insert(command.end(), args.begin(), args.end());
    // Close-on-exec, so no other child keeps the write end and the read below ends.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_t admin = -1;
    try {
        admin = Spawn(command, -1, pipeFds[1]);
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw;
    }
    close(pipeFds[1]);
    std::string printed;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    // Waits only after reading to the end: a child blocked on a full pipe would never exit.
    if (WaitForExit(admin) != 0) {
        throw std::runtime_error("shrine-server admin failed: " + args.front());
    }
    return printed;
}

}  // namespace shrine::test
