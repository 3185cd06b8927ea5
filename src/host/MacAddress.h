#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

// Six address bytes as upper-case hexadecimal pairs joined by ":" (00:0A:FF:10:3C:07); null unless
// there are exactly six bytes.
std::optional<std::string> formatMacAddress(std::span<const unsigned char> bytes);

// One interface as the MAC probe sees it.
struct LinkEntry {
    std::string name;
    int index = 0;
    bool up = false;
    bool loopback = false;
    std::optional<std::string> ethernetAddress;  // the MAC text, for a six-byte Ethernet address
};

// The interface whose MAC address stands for a workstation without "en0", and why it was taken.
struct MacStandIn {
    std::string interface;
    std::string mac;
    std::string reason;
};

// Linux names its interfaces otherwise than "en0": the interface of the default route
// (`routeInterface`) when it has an Ethernet address, else the first interface in index order that
// is up, not the loopback and has one; null when there is none.
std::optional<MacStandIn> macInsteadOfEn0(std::vector<LinkEntry> links,
                                          const std::optional<std::string>& routeInterface);

// The hardware address of the interface "en0"; without one, of the interface macInsteadOfEn0
// picks, logged. Null when neither has one. The probe's failures are printed on standard output.
std::optional<std::string> GetMacAddress();

}  // namespace host
