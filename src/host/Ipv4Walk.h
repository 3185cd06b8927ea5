#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

// One IPv4 address of the interface list: the interface (or address label) name, the address as
// dotted-decimal text and whether the interface is up.
struct Ipv4Entry {
    std::string name;
    std::string address;
    bool up = false;
};

// The workstation's one IPv4 address, chosen from the entries in the kernel's order: only the
// first entry of each run of entries of one interface counts (names compared up to a ":" label
// suffix, over at most IFNAMSIZ bytes), and only if the interface is up. Exactly two addresses
// must count - the loopback and one other - and the first that is not "127.0.0.1" is the answer;
// any other number gives null.
std::optional<std::string> walkIpv4Entries(const std::vector<Ipv4Entry>& entries);

// Where the walk gives none because two or more interfaces besides the loopback count, the first
// IPv4 address of the interface that carries the default route (`routeInterface`), logged; null
// otherwise, and always without a default route.
std::optional<std::string> addressOfDefaultRoute(const std::vector<Ipv4Entry>& entries,
                                                 const std::optional<std::string>& routeInterface);

// The IPv4 entries of the system's interface list in the kernel's order; empty if it cannot be
// read.
std::vector<Ipv4Entry> readIpv4Entries();

// The workstation's one IPv4 address by the walk, else by addressOfDefaultRoute; or null.
std::optional<std::string> getIpAddresses();

}  // namespace host
