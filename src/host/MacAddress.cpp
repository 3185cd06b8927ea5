#include "host/MacAddress.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace host {

namespace {

constexpr const char* kInterface = "en0";

using InterfaceList = std::unique_ptr<ifaddrs, decltype(&freeifaddrs)>;

// Diagnostics of this probe go to standard output, flushed at once so that they are never lost
// or reordered against other output.
void report(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace

std::optional<std::string> formatMacAddress(std::span<const unsigned char> bytes) {
    if (bytes.size() != 6) {
        return std::nullopt;
    }
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2],
                  bytes[3], bytes[4], bytes[5]);
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

std::optional<std::string> GetMacAddress() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) {
        report("Error: sysctl, take 1/n");
        return std::nullopt;
    }
    const InterfaceList list(first, &freeifaddrs);
    // Every interface has an entry of its own, with its hardware address when it has one.
    bool seen = false;
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (std::strcmp(entry->ifa_name, kInterface) != 0) {
            continue;
        }
        seen = true;
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            // A longer address than the field holds is not six bytes either.
            const std::size_t length =
                std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
            return formatMacAddress(std::span(link->sll_addr, length));
        }
    }
    if (!seen) {
        report("Error: if_nametoindex error/n");
    }
    return std::nullopt;
}

}  // namespace host
