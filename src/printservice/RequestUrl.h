#pragma once

#include <string>
#include <string_view>

namespace printservice {

// Whether an endpoint map value can stand as a request's URL path: it begins with "/" and holds no
// "?", "#", white space or control character, so that it can only name a path on the typed
// server, never another host, port or query.
bool isEndpointPath(std::string_view value);

// "http://<server><path>?<query>" for a server address of host[:port] (serverAddressOf), and
// "<server><path>?<query>" for one that names https; the path one that isEndpointPath accepts, the
// query percent-encoded.
std::string requestUrl(std::string_view server, std::string_view path, std::string_view query);

}  // namespace printservice
