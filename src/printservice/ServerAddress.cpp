#include "printservice/ServerAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace printservice {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAsciiAlnum(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

bool startsWithScheme(std::string_view text, std::string_view scheme) {
    return text.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), text.begin(), [](char wanted, char c) {
               return wanted == std::tolower(static_cast<unsigned char>(c));
           });
}

bool isPort(std::string_view text) {
    // The five-digit cap keeps stoi from overflowing before the range test; "99999" passes the cap
    // and then fails the range, and so does "0".
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), isDigit)) {
        return false;
    }
    const int port = std::stoi(std::string(text));
    return port >= 1 && port <= 65535;
}

bool isIpv4(std::string_view text) {
    in_addr address{};
    // inet_pton needs a terminated string, hence the copy; it takes only four dotted decimal
    // parts, so "10.1" fails here.
    return inet_pton(AF_INET, std::string(text).c_str(), &address) == 1;
}

bool isIpv6(std::string_view text) {
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

bool isLabel(std::string_view label) {
    return !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-' &&
           std::all_of(label.begin(), label.end(),
                       [](char c) { return isAsciiAlnum(c) || c == '-'; });
}

// Labels of letters, digits and inner hyphens, 1-63 characters each, 253 in all. A name whose last
// label is all digits can only be meant as an IPv4 address, so it must be one; and so must a name
// that the C library and libcurl read as one in another spelling ("10.0.0x1", "0x7f.1").
bool isHostName(std::string_view text) {
    if (text.size() > 253) {
        return false;
    }
    // label outlives the loop so that the numeric test below sees the last label; an empty text or
    // a trailing dot leaves an empty label, which isLabel refuses.
    std::string_view label;
    for (std::string_view rest = text;;) {
        const size_t dot = rest.find('.');
        label = rest.substr(0, dot);
        if (!isLabel(label)) {
            return false;
        }
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    in_addr address{};
    const bool numeric = std::all_of(label.begin(), label.end(), isDigit) ||
                         inet_aton(std::string(text).c_str(), &address) != 0;
    return !numeric || isIpv4(text);
}

}  // namespace

std::string asciiFormOf(std::string_view typed) {
    std::string ascii;
    ascii.reserve(typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        // Reads as 0 past the end, so a sequence cut short at the end never matches and its bytes
        // are copied as they are.
        const auto byte = [&typed](size_t at) {
            return at < typed.size() ? static_cast<unsigned char>(typed[at]) : 0u;
        };
        if (byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {
            ascii += ' ';
            i += 2;
            continue;
        }
        if (byte(i) == 0xEF && (byte(i + 1) == 0xBC || byte(i + 1) == 0xBD) &&
            byte(i + 2) >= 0x80 && byte(i + 2) <= 0xBF) {
            // U+FF01 + n stands for 0x21 + n.
            const unsigned codePoint =
                0xF000u | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
            // EF BC 81 gives 0xF000 | 0x3C << 6 | 0x01 = 0xFF01, written as '!' (0x21). EF BD 9E
            // gives 0xFF5E, written as '~'. EF BC 80 and EF BD 9F to BF fall outside and are
            // copied unchanged.
            if (codePoint >= 0xFF01 && codePoint <= 0xFF5E) {
                ascii += static_cast<char>(codePoint - 0xFF01 + 0x21);
                i += 2;
                continue;
            }
        }
        // Any other byte, including the rest of multi-byte UTF-8, is copied, so it later fails the
        // host checks.
        ascii += typed[i];
    }
    return ascii;
}

bool isHttpsAddress(std::string_view address) {
    return startsWithScheme(address, kHttps);
}

// Reads through the same mapping, so a lone ideographic space also counts as no address.
bool namesNoAddress(std::string_view typed) {
    return trimmed(asciiFormOf(typed)).empty();
}

std::optional<std::string> serverAddressOf(std::string_view typed) {
    const std::string ascii = asciiFormOf(typed);
    std::string_view text = trimmed(ascii);
    std::string_view scheme;
    if (startsWithScheme(text, kHttps)) {
        scheme = text.substr(0, kHttps.size());
        text.remove_prefix(kHttps.size());
    } else if (startsWithScheme(text, kHttp)) {
        text.remove_prefix(kHttp.size());
    }
    // Only one slash is dropped: "host//" keeps "host/", which fails the label check.
    if (!text.empty() && text.back() == '/') {
        text.remove_suffix(1);
    }
    std::string_view host = text;
    std::string_view port;
    bool hasPort = false;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        // Since text starts with '[', close is at least 1; "[]" leaves an empty inner text, which
        // is refused.
        if (close == std::string_view::npos || !isIpv6(text.substr(1, close - 1))) {
            return std::nullopt;
        }
        host = text.substr(0, close + 1);
        const std::string_view after = text.substr(close + 1);
        if (!after.empty()) {
            // Anything after ']' must be ":port", so "[::1]x" is refused.
            if (after.front() != ':') {
                return std::nullopt;
            }
            hasPort = true;
            port = after.substr(1);
        }
    } else {
        // The first colon splits, so an unbracketed "::1" leaves an empty host and "a:1:2" a port
        // of "1:2"; both are refused.
        const size_t colon = text.find(':');
        if (colon != std::string_view::npos) {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
            hasPort = true;
        }
        if (!isHostName(host)) {
            return std::nullopt;
        }
    }
    if (hasPort && !isPort(port)) {
        return std::nullopt;
    }
    return std::string(scheme).append(text);
}

}  // namespace printservice
