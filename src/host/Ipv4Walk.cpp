#include "host/Ipv4Walk.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "common/Log.h"
#include "host/DefaultRoute.h"

namespace host {

namespace {

constexpr std::string_view kLoopback = "127.0.0.1";

using InterfaceList = std::unique_ptr<ifaddrs, decltype(&freeifaddrs)>;

// The interface an entry belongs to: its name without a ":" label suffix, as far as an interface
// name reaches.
std::string_view interfaceOf(std::string_view name) {
    return name.substr(0, name.find(':')).substr(0, IFNAMSIZ);
}

// The addresses the walk counts, in the kernel's order: the first entry of each run of entries of
// one interface, if the interface is up.
std::vector<std::string> countedAddresses(const std::vector<Ipv4Entry>& entries) {
    std::vector<std::string> addresses;
    std::string_view remembered;
    for (const Ipv4Entry& entry : entries) {
        const std::string_view name = interfaceOf(entry.name);
        // Further addresses of the interface just seen are skipped, even when it is not up.
        if (name == remembered) {
            continue;
        }
        remembered = name;
        if (entry.up) {
            addresses.push_back(entry.address);
        }
    }
    return addresses;
}

}  // namespace

std::optional<std::string> walkIpv4Entries(const std::vector<Ipv4Entry>& entries) {
    const std::vector<std::string> addresses = countedAddresses(entries);
    if (addresses.size() != 2) {
        return std::nullopt;
    }
    for (const std::string& address : addresses) {
        if (address != kLoopback) {
            return address;
        }
    }
    return std::nullopt;
}

std::optional<std::string> addressOfDefaultRoute(const std::vector<Ipv4Entry>& entries,
                                                 const std::optional<std::string>& routeInterface) {
    const std::vector<std::string> addresses = countedAddresses(entries);
    if (!routeInterface || std::ranges::count_if(addresses, [](const std::string& address) {
                               return address != kLoopback;
                           }) < 2) {
        return std::nullopt;
    }
    // The kernel lists an interface's addresses in the order they were given, labels among them.
    for (const Ipv4Entry& entry : entries) {
        if (interfaceOf(entry.name) == *routeInterface) {
            Log("several interfaces up: IP address of %@, the interface of the default route",
                {*routeInterface});
            return entry.address;
        }
    }
    return std::nullopt;
}

std::vector<Ipv4Entry> readIpv4Entries() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) {
        return {};
    }
    const InterfaceList list(first, &freeifaddrs);
    std::vector<Ipv4Entry> entries;
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        char text[INET_ADDRSTRLEN];
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) {
            continue;
        }
        entries.push_back({entry->ifa_name, text, (entry->ifa_flags & IFF_UP) != 0});
    }
    return entries;
}

std::optional<std::string> getIpAddresses() {
    const std::vector<Ipv4Entry> entries = readIpv4Entries();
    if (auto address = walkIpv4Entries(entries)) {
        return address;
    }
    return addressOfDefaultRoute(entries, defaultRouteInterface());
}

}  // namespace host
