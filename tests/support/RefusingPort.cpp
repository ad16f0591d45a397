/*
 * Reserves a loopback port by binding a socket and never calling listen on it, so a client that
 * connects is refused at once instead of waiting for a timeout.
 */
#include "tests/support/RefusingPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace shrine::test {

RefusingPort::RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (socket_ < 0)
        throw std::runtime_error(std::string("RefusingPort: socket: ") + std::strerror(errno));
    // The port field stays 0, so the kernel assigns a free one, read back with getsockname.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Saved before close, which may change errno. The destructor does not run when a
        // constructor throws, so the socket is closed here.
        const std::string why = std::strerror(errno);
        ::close(socket_);
        throw std::runtime_error("RefusingPort: bind: " + why);
    }
    port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
    ::close(socket_);
}

std::string RefusingPort::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

}  // namespace shrine::test
