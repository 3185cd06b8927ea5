#include "host/Ipv4Walk.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>
#include <string_view>

namespace host {

namespace {

using InterfaceList = std::unique_ptr<ifaddrs, decltype(&freeifaddrs)>;

// The interface an entry belongs to: its name without a ":" label suffix, as far as an interface
// name reaches.
std::string_view interfaceOf(std::string_view name) {
    return name.substr(0, name.find(':')).substr(0, IFNAMSIZ);
}

}  // namespace

std::optional<std::string> walkIpv4Entries(const std::vector<Ipv4Entry>& entries) {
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
    if (addresses.size() != 2) {
        return std::nullopt;
    }
    for (const std::string& address : addresses) {
        if (address != "127.0.0.1") {
            return address;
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
    return walkIpv4Entries(readIpv4Entries());
}

}  // namespace host
