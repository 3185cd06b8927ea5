#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace printservice {

// The host[:port] that a typed server address names, as it goes into the request URL and into the
// settings. The full-width forms of ASCII characters that input methods type (U+FF01-U+FF5E, and
// U+3000 for a space) count as those characters; surrounding white space, one leading "http://"
// (any letter case) and one trailing "/" are dropped. The host is an IPv4 address, a bracketed IPv6
// address or a DNS name; the port, when given, is 1-65535. Nothing for anything else (a path, a
// query, user info, another scheme, inner spaces), so that no typed text can change what the
// request asks for.
std::optional<std::string> serverAddressOf(std::string_view typed);

// Whether the typed text holds no address at all: nothing but white space, full-width or not.
bool namesNoAddress(std::string_view typed);

}  // namespace printservice
