#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Log lines keep their shape but never carry the password or a text that deciphers to it.
inline constexpr const char* kSecretMask = "******";

// A copy of value in which every member named "PassWord" or "pwd", at any depth, reads kSecretMask.
nlohmann::json maskSecrets(const nlohmann::json& value);

// A copy of a URL or request target in which the value of every query key that decodes to "pwd"
// or "PassWord" reads kSecretMask; everything else, still percent-encoded, stays as it was.
std::string maskSecretInQuery(std::string_view url);
