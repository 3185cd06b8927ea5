#include "common/SecretMask.h"

#include <array>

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

}  // namespace

nlohmann::json maskSecrets(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json masked = nlohmann::json::object();
        for (const auto& [key, member] : value.items()) {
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
        const size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        if (!first) {
            masked += '&';
        }
        first = false;
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos && isSecretKey(pair.substr(0, equals))) {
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
