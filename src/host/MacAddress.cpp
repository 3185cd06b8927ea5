#include "host/MacAddress.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/Log.h"
#include "host/DefaultRoute.h"

namespace host {

namespace {

// Compared by exact text, with strcmp, against each entry's name.
constexpr const char* kInterface = "en0";

using InterfaceList = std::unique_ptr<ifaddrs, decltype(&freeifaddrs)>;

// Diagnostics of this probe go to standard output, flushed at once so that they are never lost
// or reordered against other output.
void report(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// Only AF_PACKET entries carry a sockaddr_ll; IPv4 and IPv6 entries, and entries with no address,
// give null, so the cast is reached only for link-layer entries.
const sockaddr_ll* linkAddressOf(const ifaddrs& entry) {
    if (entry.ifa_addr == nullptr || entry.ifa_addr->sa_family != AF_PACKET) {
        return nullptr;
    }
    return reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
}

// Every interface has an entry of its own, with its hardware address when it has one.
std::vector<LinkEntry> linksOf(const ifaddrs* first) {
    std::vector<LinkEntry> links;
    for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
        const sockaddr_ll* link = linkAddressOf(*entry);
        if (link == nullptr) {
            continue;
        }
        LinkEntry found{entry->ifa_name, link->sll_ifindex, (entry->ifa_flags & IFF_UP) != 0,
                        (entry->ifa_flags & IFF_LOOPBACK) != 0, std::nullopt};
        // Only a six-byte Ethernet address gets text; other link types, such as the loopback, are
        // still listed with a null ethernetAddress, so their index and flags stay available to
        // macInsteadOfEn0.
        if (link->sll_hatype == ARPHRD_ETHER && link->sll_halen == 6) {
            found.ethernetAddress = formatMacAddress(std::span(link->sll_addr, 6));
        }
        links.push_back(std::move(found));
    }
    return links;
}

}  // namespace

std::optional<std::string> formatMacAddress(std::span<const unsigned char> bytes) {
    if (bytes.size() != 6) {
        return std::nullopt;
    }
    // Eighteen bytes hold 12 hex digits, 5 colons and the terminating null.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2],
                  bytes[3], bytes[4], bytes[5]);
    // snprintf writes lower case, so bytes 0x0a and 0xff come out as "0a" and "ff" and are turned
    // into "0A" and "FF" here.
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

std::optional<MacStandIn> macInsteadOfEn0(std::vector<LinkEntry> links,
                                          const std::optional<std::string>& routeInterface) {
    if (routeInterface) {
        // Matches the route's interface name exactly and takes the first entry with that name.
        const auto carrier = std::ranges::find(links, *routeInterface, &LinkEntry::name);
        if (carrier != links.end() && carrier->ethernetAddress) {
            return MacStandIn{carrier->name, *carrier->ethernetAddress,
                              "the interface of the default route"};
        }
    }
    // The vector is taken by value, so sorting leaves the caller's copy untouched; a stable sort
    // keeps list order among equal indices.
    std::ranges::stable_sort(links, {}, &LinkEntry::index);
    for (const LinkEntry& link : links) {
        if (link.up && !link.loopback && link.ethernetAddress) {
            return MacStandIn{link.name, *link.ethernetAddress, "the first interface up"};
        }
    }
    return std::nullopt;
}

std::optional<std::string> GetMacAddress() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) {
        report("Error: sysctl, take 1/n");
        return std::nullopt;
    }
    const InterfaceList list(first, &freeifaddrs);
    bool seen = false;
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (std::strcmp(entry->ifa_name, kInterface) != 0) {
            continue;
        }
        seen = true;
        if (const sockaddr_ll* link = linkAddressOf(*entry)) {
            // A longer address than the field holds is not six bytes either.
            const std::size_t length =
                std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
            // Returns at the first link-layer "en0" entry; a length other than six, zero among
            // them, makes formatMacAddress give null.
            return formatMacAddress(std::span(link->sll_addr, length));
        }
    }
    if (seen) {
        return std::nullopt;
    }
    report("Error: if_nametoindex error/n");
    // linksOf walks the same list, which `list` still owns here and frees on return.
    const auto standIn = macInsteadOfEn0(linksOf(list.get()), defaultRouteInterface());
    if (!standIn) {
        return std::nullopt;
    }
    Log("no en0: MAC address of %@, %@", {standIn->interface, standIn->reason});
    return standIn->mac;
}

}  // namespace host
