#pragma once

#include <optional>
#include <span>
#include <string>

namespace host {

// Six address bytes as upper-case hexadecimal pairs joined by ":" (00:0A:FF:10:3C:07); null unless
// there are exactly six bytes.
std::optional<std::string> formatMacAddress(std::span<const unsigned char> bytes);

// The hardware address of the interface "en0", or null. Failures are printed on standard output.
std::optional<std::string> GetMacAddress();

}  // namespace host
