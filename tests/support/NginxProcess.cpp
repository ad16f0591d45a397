/*
 * Runs a real nginx for tests. The constructor picks a free port, has a helper program write the
 * configuration, starts nginx and polls until the port accepts a connection, trying again on
 * another port if that fails. The destructor stops the process and reaps it.
 */
#include "tests/support/NginxProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/ChildProcess.h"

namespace shrine::test {

namespace {

// Debian's nginx, which scripts/setup.sh installs, with the configuration the load
// benchmarks use too.
constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr const char* kNginxConf = SHRINE_NGINX_CONF;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nothing listens on now; another program may still take it before nginx does.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel choose; getsockname then reports which port it picked.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("no free loopback port for nginx");
    }
    // The port must be released here so that nginx can bind it.
    close(fd);
    return ntohs(address.sin_port);
}

// A plain TCP connect is enough to show that something listens; no TLS handshake is made.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

}  // namespace

NginxProcess::NginxProcess(const std::filesystem::path& dataDir,
                           const std::vector<int>& instancePorts,
                           const std::filesystem::path& workDir) {
    std::filesystem::create_directories(workDir);
    // Each attempt asks for a new port, so losing one to another program does not fail the test.
    // An exception from StartOn ends the attempts at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (StartOn(FreePort(), dataDir, instancePorts, workDir)) {
            return;
        }
    }
    throw std::runtime_error("nginx did not start; see " + (workDir / "error.log").string());
}

NginxProcess::~NginxProcess() {
    // The destructor runs only after a successful constructor, so pid_ is the nginx that StartOn
    // saw accepting connections.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

std::string NginxProcess::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/api/";
}

bool NginxProcess::StartOn(int port, const std::filesystem::path& dataDir,
                           const std::vector<int>& instancePorts,
                           const std::filesystem::path& workDir) {
    const std::string work = workDir.string();
    std::vector<std::string> writeConfig = {kNginxConf, work, std::to_string(port),
                                            dataDir.string(), "1"};
    for (int instance : instancePorts) {
        writeConfig.push_back(std::to_string(instance));
    }
    // A failing configuration step throws instead of returning false, because another port would
    // not help.
    if (WaitForExit(Spawn(writeConfig)) != 0) {
        throw std::runtime_error(std::string(kNginxConf) + " failed for " + work);
    }
    const auto config = workDir / "nginx.conf";
    pid_ = Spawn({kNginx, "-p", work, "-c", config.string()});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        // WNOHANG makes this a poll. It also reaps a child that has exited, so nginx must stay in
        // the foreground: a parent that forks and exits would count as a failed start.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            return false;  // most likely the port was taken meanwhile
        }
        if (Accepts(port)) {
            port_ = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still running after ten seconds without accepting: it is killed and reaped so the next
    // attempt leaves no stray process.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    return false;
}

}  // namespace shrine::test
