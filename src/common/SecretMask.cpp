/*
 * Hides password values in log material in two ways. maskSecrets walks a JSON value recursively
 * and replaces any member whose key matches exactly. maskSecretInQuery rebuilds a URL's query pair
 * by pair, comparing each key after percent- and plus-decoding. Both compare against kSecretKeys
 * byte for byte, so "password" or "PWD" is left visible.
 */
#include "common/SecretMask.h"

#include <array>

#include "common/HexDigit.h"

namespace {

constexpr std::array<std::string_view, 2> kSecretKeys = {"PassWord", "pwd"};

bool isSecretKey(std::string_view key) {
    for (const auto secret : kSecretKeys) {
        if (key == secret) {
            return true;
        }
    }
    return false;
}

// A query key as a server decodes it (%XX and "+"), so that an encoded "p%77d" is a secret too.
std::string decodedKey(std::string_view key) {
    std::string decoded;
    for (size_t i = 0; i < key.size(); ++i) {
        // i + 2 < size needs both digits present, so a trailing "%7" or "%zz" stays literal. For
        // "p%77d", at i = 1 the digits 7 and 7 give 0x77 = 'w' and i jumps to 3, giving "pwd".
        if (key[i] == '%' && i + 2 < key.size() && hexDigitValue(key[i + 1]) >= 0 &&
            hexDigitValue(key[i + 2]) >= 0) {
            decoded +=
                static_cast<char>(hexDigitValue(key[i + 1]) * 16 + hexDigitValue(key[i + 2]));
            i += 2;
        } else {
            decoded += key[i] == '+' ? ' ' : key[i];
        }
    }
    return decoded;
}

}  // namespace

nlohmann::json maskSecrets(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json masked = nlohmann::json::object();
        for (const auto& [key, member] : value.items()) {
            // The whole value under a secret key is replaced, even an object or array.
            masked[key] = isSecretKey(key) ? nlohmann::json(kSecretMask) : maskSecrets(member);
        }
        return masked;
    }
    if (value.is_array()) {
        nlohmann::json masked = nlohmann::json::array();
        for (const auto& element : value) {
            masked.push_back(maskSecrets(element));
        }
        return masked;
    }
    return value;
}

std::string maskSecretInQuery(std::string_view url) {
    const size_t queryStart = url.find('?');
    if (queryStart == std::string_view::npos) {
        return std::string(url);
    }
    std::string masked(url.substr(0, queryStart + 1));
    std::string_view query = url.substr(queryStart + 1);
    bool first = true;
    while (true) {
        // With no further '&', substr(0, npos) takes the rest, so the last pair goes through the
        // same steps. Empty pairs such as "a&&b" are kept.
        const size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        if (!first) {
            masked += '&';
        }
        first = false;
        const size_t equals = pair.find('=');
        // A pair without '=' is copied unchanged even when its key is secret. For example,
        // "?u=a&p%77d=x" becomes "?u=a&p%77d=******".
        if (equals != std::string_view::npos && isSecretKey(decodedKey(pair.substr(0, equals)))) {
            masked += std::string(pair.substr(0, equals + 1)) + kSecretMask;
        } else {
            masked += pair;
        }
        if (end == std::string_view::npos) {
            break;
        }
        query.remove_prefix(end + 1);
    }
    return masked;
}
