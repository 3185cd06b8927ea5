#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Property-list files (XML or binary) whose root is a dictionary, seen as JSON values:
// dictionaries, arrays, texts, numbers and booleans keep their kind; dates and data become
// descriptive texts. Loading and saving read a file through the same checks.
namespace plistfile {

// Larger files are not property lists this client wrote or reads; refusing them bounds the memory
// and time a damaged file can cost.
inline constexpr size_t kMaxFileSize = 1 << 20;

// A parsed property list, freed with the parser's own call.
struct NodeDeleter {
    void operator()(void* node) const;
};
using Node = std::unique_ptr<void, NodeDeleter>;

// The whole file, or nothing when it is missing, not a regular file (a pipe, socket, device or
// folder), a link of another user (folderentry::locate), too large or unreadable. Opening never
// waits, whatever is at the path.
std::optional<std::string> readBytes(const std::string& path);

// The root dictionary as the parser builds it, or null when the bytes are not a property list
// with a dictionary root, or when the parser could not take them safely: too large, nested deeper
// than kMaxDepth, shared values that multiply, reference cycles, texts holding U+0000.
Node parseRoot(std::string_view bytes);

// The same, as JSON values.
std::optional<nlohmann::json> readDictionary(const std::string& path);
std::optional<nlohmann::json> parseDictionary(std::string_view bytes);

}  // namespace plistfile
