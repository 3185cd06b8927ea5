// A value on its way into a request's query: the encoding must be reversible and leave nothing a
// URL parser could read as structure.
#include <cstdlib>
#include <optional>
#include <string>

#include "printservice/HttpInterface.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The bytes back from their encoding; nothing when the encoding holds anything but unreserved
// characters and "%XX" with upper-case digits.
std::optional<std::string> decoded(const std::string& encoded) {
    std::string bytes;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (isUnreserved(encoded[i])) {
            bytes += encoded[i];
            continue;
        }
        if (encoded[i] != '%' || i + 2 >= encoded.size() || hexValue(encoded[i + 1]) < 0 ||
            hexValue(encoded[i + 2]) < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
        i += 2;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The encoding stops at the first NUL, as the text would in C.
    if (decoded(URLEncodedString(text)) != text.substr(0, text.find('\0'))) {
        std::abort();
    }
    return 0;
}
