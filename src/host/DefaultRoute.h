#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The interface of the IPv4 default route with the lowest metric (the first of equals) in a route
// table written as the kernel's /proc/net/route shows it; null when the table has none. Routes
// that are not up and reject routes ("unreachable default") carry no traffic and do not count.
std::optional<std::string> defaultRouteInterface(std::string_view routeTable);

// The interface of the IPv4 default route of the network namespace the process is in; null when
// there is none or the table cannot be read.
std::optional<std::string> defaultRouteInterface();

}  // namespace host
