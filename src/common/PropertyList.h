#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Property-list files (XML or binary) whose root is a dictionary, seen as JSON values:
// dictionaries, arrays, texts, numbers and booleans keep their kind; dates and data become
// descriptive texts.
namespace plistfile {

// Larger files are not property lists this client wrote or reads; refusing them bounds the memory
// and time a damaged file can cost at start.
inline constexpr size_t kMaxFileSize = 1 << 20;

// The whole file, or nothing when it is missing, not a regular file, too large, unreadable,
// not a property list, or its root is not a dictionary.
std::optional<std::string> readBytes(const std::string& path);
std::optional<nlohmann::json> readDictionary(const std::string& path);
std::optional<nlohmann::json> parseDictionary(const std::string& bytes);

}  // namespace plistfile
