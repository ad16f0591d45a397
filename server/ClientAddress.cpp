#include "server/ClientAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace shrine_server {

namespace {

// Parses an address; an IPv4-mapped IPv6 one comes back as IPv4.
std::optional<std::pair<int, in6_addr>> Parse(std::string_view text) {
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) {
        return std::nullopt;
    }
    const std::string zeroEnded(text);
    in6_addr v6{};
    in_addr v4{};
    if (inet_pton(AF_INET, zeroEnded.c_str(), &v4) == 1) {
        std::memcpy(&v6, &v4, sizeof v4);
        return std::pair{AF_INET, v6};
    }
    if (inet_pton(AF_INET6, zeroEnded.c_str(), &v6) != 1) {
        return std::nullopt;
    }
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        in6_addr mapped{};
        std::memcpy(&mapped, &v6.s6_addr[12], 4);
        return std::pair{AF_INET, mapped};
    }
    return std::pair{AF_INET6, v6};
}

std::string Text(int family, const in6_addr& address) {
    char text[INET6_ADDRSTRLEN];
    inet_ntop(family, &address, text, sizeof text);
    return text;
}

}  // namespace

std::optional<std::string> ClientAddress::Canonical(std::string_view text) {
    const auto parsed = Parse(text);
    if (!parsed) {
        return std::nullopt;
    }
    return Text(parsed->first, parsed->second);
}

std::string ClientAddress::Key(std::string_view address) {
    // IPv4 text that parses is canonical already (inet_pton takes nothing else), and text
    // that does not stays as it is: only IPv6 needs the work.
    if (address.find(':') == std::string_view::npos) {
        return std::string(address);
    }
    auto parsed = Parse(address);
    if (!parsed) {
        return std::string(address);
    }
    if (parsed->first == AF_INET) {
        return Text(AF_INET, parsed->second);
    }
    std::memset(&parsed->second.s6_addr[8], 0, 8);
    std::string prefix = Text(AF_INET6, parsed->second);
    // inet_ntop already ends a zeroed tail in "::".
    return prefix + "/64";
}

}  // namespace shrine_server
