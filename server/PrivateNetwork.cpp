#include "server/PrivateNetwork.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "server/ClientAddress.h"

namespace shrine_server {

namespace {

struct Range {
    int family;
    const char* network;
    int prefix;
};

constexpr std::array<Range, 4> kRanges{{
    {AF_INET, "10.0.0.0", 8},
    {AF_INET, "172.16.0.0", 12},
    {AF_INET, "192.168.0.0", 16},
    {AF_INET6, "fc00::", 7},
}};

struct Bytes {
    int family;
    in6_addr value;  // an IPv4 address in its first four bytes
};

// Canonical first, so that an IPv4-mapped IPv6 address counts as the IPv4 one.
std::optional<Bytes> Parse(std::string_view text) {
    const auto canonical = ClientAddress::Canonical(text);
    if (!canonical) {
        return std::nullopt;
    }
    Bytes bytes{canonical->find(':') == std::string::npos ? AF_INET : AF_INET6, {}};
    inet_pton(bytes.family, canonical->c_str(), &bytes.value);
    return bytes;
}

bool InRange(const Bytes& address, const Range& range) {
    if (address.family != range.family) {
        return false;
    }
    in6_addr network{};
    inet_pton(range.family, range.network, &network);
    for (int bit = 0; bit < range.prefix; ++bit) {
        const unsigned char mask = static_cast<unsigned char>(0x80 >> (bit % 8));
        if ((address.value.s6_addr[bit / 8] & mask) != (network.s6_addr[bit / 8] & mask)) {
            return false;
        }
    }
    return true;
}

std::string Text(int family, const in6_addr& value) {
    char text[INET6_ADDRSTRLEN];
    inet_ntop(family, &value, text, sizeof text);
    return text;
}

}  // namespace

std::string PrivateNetwork::Ranges() {
    std::string ranges;
    for (const Range& range : kRanges) {
        ranges += (ranges.empty() ? "" : ", ") + std::string(range.network) + "/" +
                  std::to_string(range.prefix);
    }
    return ranges;
}

std::vector<std::pair<std::string, std::string>> PrivateNetwork::NetworksAndMasks() {
    std::vector<std::pair<std::string, std::string>> networks;
    for (const Range& range : kRanges) {
        in6_addr mask{};
        for (int bit = 0; bit < range.prefix; ++bit) {
            mask.s6_addr[bit / 8] |= static_cast<unsigned char>(0x80 >> (bit % 8));
        }
        networks.emplace_back(range.network, Text(range.family, mask));
    }
    return networks;
}

bool PrivateNetwork::Contains(std::string_view address) {
    const auto bytes = Parse(address);
    return bytes && std::any_of(kRanges.begin(), kRanges.end(),
                                [&](const Range& range) { return InRange(*bytes, range); });
}

std::vector<std::string> PrivateNetwork::AddressesOfThisMachine() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        throw std::runtime_error("cannot list this machine's network interfaces");
    }
    std::vector<std::string> addresses;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP)) {
            continue;
        }
        std::string text;
        if (entry->ifa_addr->sa_family == AF_INET) {
            in6_addr value{};
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            std::copy_n(reinterpret_cast<const unsigned char*>(&v4->sin_addr), 4, value.s6_addr);
            text = Text(AF_INET, value);
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            text = Text(AF_INET6, v6->sin6_addr);
        }
        if (Contains(text)) {
            addresses.push_back(text);
        }
    }
    freeifaddrs(interfaces);
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

std::vector<std::string> PrivateNetwork::ForListener(std::string_view host,
                                                     const std::vector<std::string>& addresses) {
    const std::string named(host);
    if (host == "0.0.0.0" || host == "::") {
        std::vector<std::string> reached;
        for (const std::string& address : addresses) {
            if (Contains(address) && (host == "::" || address.find(':') == std::string::npos)) {
                reached.push_back(*ClientAddress::Canonical(address));
            }
        }
        if (reached.empty()) {
            throw std::invalid_argument(
                "--lan: this machine has no address in the private ranges (" + Ranges() +
                ") that a listener on " + named + " takes; is it on a local network?");
        }
        return reached;
    }
    if (Contains(host)) {
        return {*ClientAddress::Canonical(host)};
    }
    const auto canonical = ClientAddress::Canonical(host);
    const bool loopback = canonical && (*canonical == "::1" || canonical->starts_with("127."));
    throw std::invalid_argument(
        "--lan serves the local network, but --listen " + named +
        (loopback    ? " is loopback, which a phone cannot reach"
         : canonical ? " is a public address, which the local CA cannot vouch for"
                     : " is no address") +
        ": give 0.0.0.0, :: or a private address of this machine (" + Ranges() + ")");
}

}  // namespace shrine_server
