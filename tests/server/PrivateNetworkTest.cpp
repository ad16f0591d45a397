// Which addresses count as the local network, and which of the machine's a listener
// hands to phones.

#include "server/PrivateNetwork.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace shrine::test {
namespace {

using shrine_server::PrivateNetwork;
using Addresses = std::vector<std::string>;

TEST(PrivateNetworkTest, OnlyThePrivateRangesCount) {
    // These sit at the edges of 10/8, 172.16/12, 192.168/16 and fc00::/7. The last one is IPv4
    // written as IPv6 and is judged by its IPv4 part.
    for (const char* address : {"10.0.0.1", "10.255.255.255", "172.16.0.1", "172.31.255.255",
                                "192.168.0.1", "fc00::1", "fd12:3456::1", "::ffff:192.168.1.2"}) {
        EXPECT_TRUE(PrivateNetwork::Contains(address)) << address;
    }
    for (const char* address : {"9.255.255.255", "11.0.0.1", "172.15.255.255", "172.32.0.0",
                                "192.169.0.1", "8.8.8.8", "127.0.0.1", "::1", "fe80::1",
                                "2001:db8::1", "fe00::1", "169.254.1.1", "localhost", ""}) {
        EXPECT_FALSE(PrivateNetwork::Contains(address)) << address;
    }
}

TEST(PrivateNetworkTest, AListenerHandsPhonesThePrivateAddressesItTakes) {
    const Addresses machine = {"127.0.0.1", "192.0.2.2",   "192.168.1.5", "::1",
                               "fd00::2",   "2001:db8::7", "fe80::1"};
    EXPECT_EQ(PrivateNetwork::ForListener("0.0.0.0", machine), Addresses({"192.168.1.5"}));
    EXPECT_EQ(PrivateNetwork::ForListener("::", machine), Addresses({"192.168.1.5", "fd00::2"}));
    EXPECT_EQ(PrivateNetwork::ForListener("192.168.1.5", machine), Addresses({"192.168.1.5"}));
    // The host is matched whatever its letter case, and comes back in lower case as the list has
    // it.
    EXPECT_EQ(PrivateNetwork::ForListener("FD00::2", machine), Addresses({"fd00::2"}));

    struct Refused {
        const char* host;
        Addresses machine;
        const char* why;
    };
    // In the last case the machine does have a private address, fd00::2, but an IPv4 listener
    // cannot take it. Nothing is left to hand out, and that throws instead of returning an empty
    // list.
    const Refused refused[] = {
        {"8.8.8.8", machine, "8.8.8.8 is a public address"},
        {"2001:db8::7", machine, "2001:db8::7 is a public address"},
        {"127.0.0.1", machine, "127.0.0.1 is loopback"},
        {"::1", machine, "::1 is loopback"},
        {"shrine.example", machine, "shrine.example is no address"},
        {"0.0.0.0", {"127.0.0.1", "192.0.2.2", "fd00::2"}, "no address in the private ranges"},
    };
    for (const auto& r : refused) {
        try {
            PrivateNetwork::ForListener(r.host, r.machine);
            // Reached when nothing was thrown.
            ADD_FAILURE() << r.host << " was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(r.why), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace shrine::test
