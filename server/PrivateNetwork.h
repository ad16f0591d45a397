#pragma once
// The private address ranges a phone on the same network reaches this machine by (IPv4
// 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16, IPv6 unique local fc00::/7): the only
// addresses besides loopback the local CA vouches for, and what `serve --lan` serves on.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shrine_server {

class PrivateNetwork {
  public:
    // "10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16, fc00::/7", for messages.
    static std::string Ranges();
    // Each range as its network address and mask, the form of X.509 name constraints.
    static std::vector<std::pair<std::string, std::string>> NetworksAndMasks();

    // Whether the text is an address inside one of the ranges.
    static bool Contains(std::string_view address);

    // The private addresses of this machine's interfaces that are up, canonical, sorted.
    static std::vector<std::string> AddressesOfThisMachine();

    // The addresses phones open for a listener on `host`, out of the machine's `addresses`:
    // for 0.0.0.0 the private IPv4 ones, for :: every private one, for a private address
    // itself. Throws std::invalid_argument, saying why, for any other host (loopback,
    // public, a name) or when the machine has no private address the listener takes.
    static std::vector<std::string> ForListener(std::string_view host,
                                                const std::vector<std::string>& addresses);
};

}  // namespace shrine_server
