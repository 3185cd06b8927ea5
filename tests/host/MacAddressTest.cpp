/*
 * Tests the MAC helpers. formatMacAddress turns exactly six bytes into colon-separated upper-case
 * hex pairs and gives null for any other length. macInsteadOfEn0 picks which interface's hardware
 * address to use, and reports both the interface and its address.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/MacAddress.h"

namespace {

// Each byte becomes two digits, so 0x0a is written 0A and 0x07 is written 07, not 7.
TEST(MacAddress, FormatsSixBytesAsUpperCasePairsKeepingLeadingZeros) {
    const std::vector<unsigned char> bytes = {0x00, 0x0a, 0xff, 0x10, 0x3c, 0x07};
    EXPECT_EQ(host::formatMacAddress(bytes), "00:0A:FF:10:3C:07");
}

TEST(MacAddress, GivesNullForAnAddressThatIsNotSixBytes) {
    const std::vector<std::vector<unsigned char>> addresses = {
        {}, {0x00, 0x0a, 0xff, 0x10, 0x3c}, {0x00, 0x0a, 0xff, 0x10, 0x3c, 0x07, 0x01, 0x02}};
    for (const auto& bytes : addresses) {
        EXPECT_EQ(host::formatMacAddress(bytes), std::nullopt) << bytes.size() << " bytes";
    }
}

}  // namespace

namespace {

using host::LinkEntry;

// The LinkEntry values give name, index, whether the link is up, whether it is the loopback, and
// the Ethernet address, which is absent for the tunnel.
struct StandInCase {
    const char* description;
    std::vector<LinkEntry> links;
    std::optional<std::string> routeInterface;
    std::optional<std::string> expected;  // the interface taken
};

// The route's interface is used only if it is listed, up, not the loopback and has an Ethernet
// address. Otherwise the qualifying interface with the lowest index is taken, whatever the list
// order: eth0 at index 2 beats wlan0 at index 3. With none qualifying there is no result.
TEST(MacInsteadOfEn0, TakesTheDefaultRoutesInterfaceElseTheFirstEthernetInterfaceUp) {
    const LinkEntry loopback{"lo", 1, true, true, std::nullopt};
    const LinkEntry wired{"eth0", 2, true, false, "00:0A:FF:10:3C:09"};
    const LinkEntry wireless{"wlan0", 3, true, false, "00:0A:FF:10:3C:0A"};
    const LinkEntry tunnel{"tun0", 4, true, false, std::nullopt};
    const LinkEntry down{"eth1", 1, false, false, "00:0A:FF:10:3C:0B"};
    const std::vector<StandInCase> cases = {
        {"the interface of the default route", {loopback, wired, wireless}, "wlan0", "wlan0"},
        {"a default route through a tunnel", {loopback, tunnel, wireless}, "tun0", "wlan0"},
        {"a default route through an interface not listed", {loopback, wired}, "ppp0", "eth0"},
        {"no default route: the lowest index, whatever the list's order",
         {wireless, loopback, wired},
         std::nullopt,
         "eth0"},
        {"interfaces that are down, the loopback and tunnels are passed over",
         {down, loopback, tunnel, wireless},
         std::nullopt,
         "wlan0"},
        {"nothing but those", {down, loopback, tunnel}, std::nullopt, std::nullopt},
    };
    for (const StandInCase& c : cases) {
        const auto standIn = host::macInsteadOfEn0(c.links, c.routeInterface);
        ASSERT_EQ(standIn.has_value(), c.expected.has_value()) << c.description;
        if (standIn) {
            EXPECT_EQ(standIn->interface, *c.expected) << c.description;
            // The returned MAC must be the chosen entry's own address, found again in the list by
            // name.
            const auto taken = std::ranges::find(c.links, *c.expected, &LinkEntry::name);
            EXPECT_EQ(standIn->mac, taken->ethernetAddress) << c.description;
        }
    }
}

}  // namespace
