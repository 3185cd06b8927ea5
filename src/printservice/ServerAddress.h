#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace printservice {

// The server address that a typed text names, as it goes into the request URL and into the
// settings. The full-width forms of ASCII characters that input methods type (U+FF01-U+FF5E, and
// U+3000 for a space) count as those characters; surrounding white space and one trailing "/" are
// dropped, and so is one leading "http://" (any letter case), leaving host[:port]; a leading
// "https://" (any letter case) is kept as typed, so that the request and the next start go over
// TLS again. The host is an IPv4 address, a bracketed IPv6 address or a DNS name; the port, when
// given, is 1-65535. Nothing for anything else (a path, a query, user info, another scheme, inner
// spaces), so that no typed text can change what the request asks for.
std::optional<std::string> serverAddressOf(std::string_view typed);

// The text with each full-width form of an ASCII character that input methods type (UTF-8 EF BC 81
// to EF BD 9E, that is U+FF01 to U+FF5E) and the ideographic space (E3 80 80) replaced by that
// ASCII character: how serverAddressOf reads what was typed.
std::string asciiFormOf(std::string_view typed);

// Whether a server address (serverAddressOf) names https.
bool isHttpsAddress(std::string_view address);

// Whether the typed text holds no address at all: nothing but white space, full-width or not.
bool namesNoAddress(std::string_view typed);

}  // namespace printservice
