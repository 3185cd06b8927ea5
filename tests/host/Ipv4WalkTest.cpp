/*
 * Tests how one IPv4 address is chosen from the interface list. walkIpv4Entries applies the list
 * rules on their own. addressOfDefaultRoute gives an address only where more than one interface
 * besides the loopback is up, and then the first address of the default route's interface.
 */
#include <gtest/gtest.h>

#include "host/Ipv4Walk.h"
#include "support/TestSupport.h"

namespace {

using host::Ipv4Entry;

struct WalkCase {
    const char* description;
    std::vector<Ipv4Entry> entries;
    std::optional<std::string> expected;
};

// Entries give interface name, address and whether the interface is up.
const Ipv4Entry kLoopback{"lo", "127.0.0.1", true};

// The walk counts the interfaces that are up. A run of entries with the same name, or with a label
// such as en0:1 after en0, counts once, and a down entry counts nothing but still becomes the name
// the next entry is compared with. Only when the count is exactly two does the walk give the first
// address other than 127.0.0.1. Names agreeing in their first sixteen bytes count as the same
// interface.
TEST(Ipv4Walk, PicksTheOneAddressBesideTheLoopbackByTheInterfaceListRules) {
    const std::vector<WalkCase> cases = {
        {"no entries", {}, std::nullopt},
        {"only the loopback", {kLoopback}, std::nullopt},
        {"loopback and one other", {kLoopback, {"en0", "10.0.0.5", true}}, "10.0.0.5"},
        {"the other listed first", {{"en0", "10.0.0.5", true}, kLoopback}, "10.0.0.5"},
        {"loopback and two others",
         {kLoopback, {"en0", "10.0.0.5", true}, {"en1", "10.0.0.6", true}},
         std::nullopt},
        {"two others and no loopback",
         {{"en0", "10.0.0.5", true}, {"en1", "10.0.0.6", true}},
         "10.0.0.5"},
        {"two loopback addresses", {kLoopback, {"lo2", "127.0.0.1", true}}, std::nullopt},
        {"second address of an interface right after its first",
         {kLoopback, {"en0", "10.0.0.5", true}, {"en0", "10.0.0.7", true}},
         "10.0.0.5"},
        {"label en0:1 after en0 is the same interface",
         {kLoopback, {"en0", "10.0.0.5", true}, {"en0:1", "10.0.0.7", true}},
         "10.0.0.5"},
        {"the same interface again after another one counts again",
         {{"en0", "10.0.0.5", true}, kLoopback, {"en0", "10.0.0.7", true}},
         std::nullopt},
        {"an interface that is not up contributes nothing",
         {kLoopback, {"en1", "10.0.0.6", false}, {"en0", "10.0.0.5", true}},
         "10.0.0.5"},
        {"an interface that is not up is still remembered",
         {kLoopback, {"en0", "10.0.0.9", false}, {"en0", "10.0.0.5", true}},
         std::nullopt},
        {"names compared over sixteen bytes only",
         {kLoopback,
          {"abcdefghijklmnopA", "10.0.0.5", true},
          {"abcdefghijklmnopB", "10.0.0.6", true}},
         "10.0.0.5"},
    };
    for (const WalkCase& c : cases) {
        EXPECT_EQ(host::walkIpv4Entries(c.entries), c.expected) << c.description;
    }
}

struct RouteCase {
    const char* description;
    std::vector<Ipv4Entry> entries;
    std::optional<std::string> routeInterface;
    std::optional<std::string> expected;
};

TEST(AddressOfDefaultRoute, TakesTheRoutesInterfaceOnlyWhereSeveralInterfacesAreUp) {
    const Ipv4Entry wired{"eth0", "192.0.2.9", true};
    const Ipv4Entry docker{"docker0", "198.51.100.1", true};
    const std::vector<RouteCase> cases = {
        {"docker0 beside eth0", {kLoopback, docker, wired}, "eth0", "192.0.2.9"},
        {"the first of the interface's addresses",
         {kLoopback, wired, {"eth0:1", "192.0.2.7", true}, docker},
         "eth0",
         "192.0.2.9"},
        {"no default route", {kLoopback, docker, wired}, std::nullopt, std::nullopt},
        {"a default route through an interface without IPv4 address",
         {kLoopback, docker, wired},
         "ppp0",
         std::nullopt},
        {"only the loopback", {kLoopback}, "eth0", std::nullopt},
        {"one interface up besides the loopback: the walk's own case",
         {kLoopback, docker, {"eth0", "192.0.2.9", false}},
         "eth0",
         std::nullopt},
        {"two loopback addresses and one other",
         {kLoopback, {"lo2", "127.0.0.1", true}, wired},
         "eth0",
         std::nullopt},
    };
    for (const RouteCase& c : cases) {
        EXPECT_EQ(host::addressOfDefaultRoute(c.entries, c.routeInterface), c.expected)
            << c.description;
    }
}

// The log line appears only when the route decides, that is, with more than one interface up
// besides the loopback.
TEST(AddressOfDefaultRoute, LogsTheInterfaceItTakes) {
    LogCapture log;
    host::addressOfDefaultRoute({kLoopback, {"docker0", "198.51.100.1", true}}, "docker0");
    EXPECT_TRUE(log.lines().empty());
    host::addressOfDefaultRoute(
        {kLoopback, {"docker0", "198.51.100.1", true}, {"eth0", "192.0.2.9", true}}, "eth0");
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{
                  "several interfaces up: IP address of eth0, the interface of the default route"});
}

}  // namespace
