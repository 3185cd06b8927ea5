#include "host/DefaultRoute.h"

#include <net/route.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace host {

namespace {

// A number of the table in the given base; null unless the whole field is one.
std::optional<unsigned long> numberOf(const std::string& field, int base) {
    unsigned long value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value, base);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::string> defaultRouteInterface(std::string_view routeTable) {
    std::istringstream table{std::string(routeTable)};
    std::string line;
    std::getline(table, line);  // the column titles
    std::optional<std::string> chosen;
    unsigned long lowestMetric = std::numeric_limits<unsigned long>::max();
    while (std::getline(table, line)) {
        // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; addresses in hexadecimal.
        std::istringstream fields(line);
        std::string name, destination, gateway, flagsText, refCount, use, metricText, mask;
        if (!(fields >> name >> destination >> gateway >> flagsText >> refCount >> use >>
              metricText >> mask)) {
            continue;
        }
        const auto flags = numberOf(flagsText, 16);
        const auto metric = numberOf(metricText, 10);
        const bool isDefault = numberOf(destination, 16) == 0UL && numberOf(mask, 16) == 0UL;
        if (!isDefault || !flags || !metric || (*flags & RTF_UP) == 0 || (*flags & RTF_REJECT)) {
            continue;
        }
        if (!chosen || *metric < lowestMetric) {
            chosen = name;
            lowestMetric = *metric;
        }
    }
    return chosen;
}

std::optional<std::string> defaultRouteInterface() {
    // The kernel shows the table of the reading process's own network namespace.
    std::ifstream file("/proc/net/route");
    if (!file) {
        return std::nullopt;
    }
    return defaultRouteInterface(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

}  // namespace host
