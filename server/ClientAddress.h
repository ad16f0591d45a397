#pragma once
// Client addresses as the limits count them. An IPv6 subscriber gets a /64 (or more) to
// pick addresses from at will, so an IPv6 client counts by its /64; an IPv4-mapped IPv6
// address is the IPv4 address it maps.

#include <optional>
#include <string>
#include <string_view>

namespace shrine_server {

class ClientAddress {
  public:
    // The canonical text of an IPv4 or IPv6 address; nothing when the text is not one.
    static std::optional<std::string> Canonical(std::string_view text);
    // What the limits per client count by: the canonical IPv4 address, or an IPv6
    // address's /64 as "PREFIX::/64". Text that is no address stays as it is.
    static std::string Key(std::string_view address);
};

}  // namespace shrine_server
