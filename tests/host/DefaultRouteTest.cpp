/*
 * Feeds host::defaultRouteInterface the text of the kernel's IPv4 route table and checks which
 * interface it names. Only up, reachable routes with destination and mask both zero count. The
 * lowest metric wins, and on a tie the line listed first wins. A cut-short line or a non-numeric
 * metric on the only default route gives nothing.
 */
#include <gtest/gtest.h>

#include "host/DefaultRoute.h"

namespace {

// The header row that the table text starts with; the fields below it are tab-separated.
const std::string kTitles =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// One line of the table: interface, destination, flags, metric and mask, as the kernel writes them.
std::string route(const char* name, const char* destination, const char* flags, const char* metric,
                  const char* mask) {
    // Only interface, destination, flags, metric and mask vary between lines; gateway and the
    // remaining columns are the same in each.
    return std::string(name) + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t" + metric +
           "\t" + mask + "\t0\t0\t0\n";
}

struct RouteCase {
    const char* description;
    std::string table;
    std::optional<std::string> expected;
};

TEST(DefaultRouteInterface, TakesTheUsableIpv4DefaultRouteWithTheLowestMetric) {
    // Flags 0003 set the up and gateway bits. 0001 is up without a gateway, as for a subnet. 0002
    // has the gateway bit but is not up. 0201 adds the reject bit that marks an unreachable route.
    const std::string wired = route("eth0", "00000000", "0003", "100", "00000000");
    const std::string subnet = route("eth0", "000200C0", "0001", "0", "00FFFFFF");
    const std::vector<RouteCase> cases = {
        {"no table", "", std::nullopt},
        {"only the titles", kTitles, std::nullopt},
        {"one default route beside its subnet", kTitles + subnet + wired, "eth0"},
        {"the lower metric, listed second",
         kTitles + wired + route("wlan0", "00000000", "0003", "50", "00000000"), "wlan0"},
        {"equal metrics: the first listed",
         kTitles + wired + route("wlan0", "00000000", "0003", "100", "00000000"), "eth0"},
        {"a VPN's half of the address space is no default route",
         kTitles + route("tun0", "00000000", "0001", "0", "00000080") + wired, "eth0"},
        {"a route that is not up", kTitles + route("eth0", "00000000", "0002", "0", "00000000"),
         std::nullopt},
        {"an unreachable default route",
         kTitles + route("*", "00000000", "0201", "0", "00000000") + wired, "eth0"},
        {"a line cut short", kTitles + "eth0\t00000000\t010200C0\t0003\n", std::nullopt},
        {"a metric that is not a number",
         kTitles + route("eth0", "00000000", "0003", "x", "00000000"), std::nullopt},
    };
    for (const RouteCase& c : cases) {
        EXPECT_EQ(host::defaultRouteInterface(c.table), c.expected) << c.description;
    }
}

}  // namespace
