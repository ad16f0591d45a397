/*
 * Holds the private address ranges and answers what follows from them: whether an address is
 * private, and which addresses a listener can be reached by. Two fixed tables feed the message
 * text, the network and mask pairs and the containment test, so a range added to a table shows up
 * in all three. Contains is the one gate for addresses: both the interface listing and ForListener
 * filter through it. ForListener gets the machine's addresses as an argument and does no listing
 * itself, so its answer depends only on its arguments and the tables.
 */
#include "server/PrivateNetwork.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/network_v4.hpp>
#include <boost/asio/ip/network_v6.hpp>
#include <stdexcept>

#include "server/ClientAddress.h"

namespace shrine_server {

namespace {

namespace ip = boost::asio::ip;

const std::vector<ip::network_v4>& V4Ranges() {
    // Built on the first call and once only, even with several threads calling; callers share it
    // by reference. make_network_v4 throws on malformed text, so a mistyped range fails at first
    // use.
    static const std::vector<ip::network_v4> ranges{ip::make_network_v4("10.0.0.0/8"),
                                                    ip::make_network_v4("172.16.0.0/12"),
                                                    ip::make_network_v4("192.168.0.0/16")};
    return ranges;
}

const std::vector<ip::network_v6>& V6Ranges() {
    // A /7 fixes the first seven bits, so it covers first bytes fc and fd: fd12::1 is inside,
    // while link-local fe80::1 is not.
    static const std::vector<ip::network_v6> ranges{ip::make_network_v6("fc00::/7")};
    return ranges;
}

template <class Network>
bool InAny(const Network& host, const std::vector<Network>& ranges) {
    // is_subnet_of is strict: the host's prefix must be longer than the range's. Callers therefore
    // pass hosts as /32 or /128, and a range holding a single address would never match.
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const Network& range) { return host.is_subnet_of(range); });
}

// An IPv6 prefix as the mask X.509 name constraints take ("fe00::" for /7).
std::string MaskOf(const ip::network_v6& network) {
    // Starts all zero and sets bits from the highest down. For /7 the loop sets 0x80 to 0x02 in
    // the first byte, which adds up to 0xfe.
    ip::address_v6::bytes_type mask{};
    for (int bit = 0; bit < network.prefix_length(); ++bit) {
        mask[bit / 8] |= static_cast<unsigned char>(0x80 >> (bit % 8));
    }
    return ip::make_address_v6(mask).to_string();
}

}  // namespace

std::string PrivateNetwork::Ranges() {
    std::string ranges;
    for (const auto& range : V4Ranges()) {
        ranges += (ranges.empty() ? "" : ", ") + range.to_string();
    }
    for (const auto& range : V6Ranges()) {
        // The separator needs no check here, because the IPv4 ranges have already filled the text.
        ranges += ", " + range.to_string();
    }
    return ranges;
}

std::vector<std::pair<std::string, std::string>> PrivateNetwork::NetworksAndMasks() {
    std::vector<std::pair<std::string, std::string>> networks;
    for (const auto& range : V4Ranges()) {
        networks.emplace_back(range.network().to_string(), range.netmask().to_string());
    }
    for (const auto& range : V6Ranges()) {
        networks.emplace_back(range.network().to_string(), MaskOf(range));
    }
    return networks;
}

// Canonical first, so that an IPv4-mapped IPv6 address counts as the IPv4 one.
bool PrivateNetwork::Contains(std::string_view address) {
    const auto canonical = ClientAddress::Canonical(address);
    if (!canonical) {
        return false;
    }
    // With an error code, text that does not parse gives false instead of an exception.
    boost::system::error_code error;
    const ip::address parsed = ip::make_address(*canonical, error);
    if (error) {
        return false;
    }
    return parsed.is_v4() ? InAny(ip::network_v4(parsed.to_v4(), 32), V4Ranges())
                          : InAny(ip::network_v6(parsed.to_v6(), 128), V6Ranges());
}

std::vector<std::string> PrivateNetwork::AddressesOfThisMachine() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        throw std::runtime_error("cannot list this machine's network interfaces");
    }
    std::vector<std::string> addresses;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // An interface entry may come without an address, so the pointer is tested before its
        // family is read.
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP)) {
            continue;
        }
        std::string text;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            text = boost::asio::ip::make_address_v4(ntohl(v4->sin_addr.s_addr)).to_string();
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            boost::asio::ip::address_v6::bytes_type bytes;
            // These bytes are in the order address_v6 expects, so they are copied unswapped.
            std::copy_n(v6->sin6_addr.s6_addr, bytes.size(), bytes.begin());
            text = boost::asio::ip::make_address_v6(bytes).to_string();
        }
        if (Contains(text)) {
            addresses.push_back(text);
        }
    }
    freeifaddrs(interfaces);
    // unique drops only neighbouring duplicates, so the sort must come first; two interfaces may
    // carry the same address.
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
        // Contains is true only if Canonical gave a value, so the dereference holds here and in
        // the loop above.
        return {*ClientAddress::Canonical(host)};
    }
    // Every path from here throws; these two values only choose the reason given.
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
