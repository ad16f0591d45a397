#include "tests/support/NginxProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/support/ChildProcess.h"

namespace shrine::test {

namespace {

// Debian's nginx, which scripts/setup.sh installs.
constexpr const char* kNginx = "/usr/sbin/nginx";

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
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("no free loopback port for nginx");
    }
    close(fd);
    return ntohs(address.sin_port);
}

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
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (StartOn(FreePort(), dataDir, instancePorts, workDir)) {
            return;
        }
    }
    throw std::runtime_error("nginx did not start; see " + (workDir / "error.log").string());
}

NginxProcess::~NginxProcess() {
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
    const std::string data = dataDir.string();
    std::string upstreams;
    for (int instance : instancePorts) {
        upstreams += "    server 127.0.0.1:" + std::to_string(instance) + ";\n";
    }
    const auto config = workDir / "nginx.conf";
    std::ofstream(config) << "daemon off;\nworker_processes 1;\npid " << work
                          << "/nginx.pid;\nerror_log " << work << "/error.log;\n"
                          << "events { worker_connections 256; }\nhttp {\n  access_log off;\n"
                          << "  client_body_temp_path " << work << "/body;\n  proxy_temp_path "
                          << work << "/proxy;\n  fastcgi_temp_path " << work
                          << "/fastcgi;\n  uwsgi_temp_path " << work << "/uwsgi;\n  scgi_temp_path "
                          << work << "/scgi;\n  upstream shrine {\n"
                          << upstreams << "    keepalive 16;\n  }\n  server {\n"
                          << "    listen 127.0.0.1:" << port << " ssl;\n    ssl_certificate "
                          << data << "/server.pem;\n    ssl_certificate_key " << data
                          << "/server-key.pem;\n    location / {\n"
                          << "      proxy_pass https://shrine;\n"
                          << "      proxy_http_version 1.1;\n"
                          << "      proxy_set_header Connection \"\";\n"
                          << "      proxy_ssl_verify on;\n"
                          << "      proxy_ssl_trusted_certificate " << data << "/ca.pem;\n"
                          << "      proxy_ssl_name localhost;\n"
                          << "      proxy_ssl_session_reuse on;\n    }\n  }\n}\n";
    pid_ = Spawn({kNginx, "-p", work, "-c", config.string()});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            return false;  // most likely the port was taken meanwhile
        }
        if (Accepts(port)) {
            port_ = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    return false;
}

}  // namespace shrine::test
