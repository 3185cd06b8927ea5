/*
 * Turns a property-list file into JSON in stages that the public calls chain. readBytes opens the
 * path through folderentry::locate and reads one regular file no larger than kMaxFileSize.
 * parseRoot runs the binary and XML checks on the bytes, lets libplist build the tree, and then
 * walks that tree with isSafeTree. toJson converts only a tree that this walk accepted.
 * readDictionary is readBytes followed by parseDictionary, which is parseRoot followed by toJson.
 * A refusal at any stage reaches the caller as an empty optional, and Node frees the tree with
 * plist_free.
 */
#include "common/PropertyList.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/BinaryPropertyListCheck.h"
#include "common/FolderEntry.h"
#include "common/PropertyListIntegers.h"
#include "common/XmlPropertyListCheck.h"

namespace plistfile {
namespace {

// The code frees dictionary keys from plist_dict_next_item with std::free. MallocText frees each
// key on every round, including the last round, where the key may be null.
struct MallocDeleter {
    void operator()(char* text) const { std::free(text); }
};
using MallocText = std::unique_ptr<char, MallocDeleter>;

// False for a tree the checks before parsing should have kept out: deeper than kMaxDepth, a text
// holding U+0000 (the parser's plain text accessor aborts the process on one), or a value of no
// known kind.
bool isSafeTree(plist_t node, int depth) {
    // The root is depth 0, so a value kMaxDepth levels below the root still passes and one level
    // more fails.
    if (depth > kMaxDepth) {
        return false;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            bool safe = true;
            for (;;) {
                plist_t value = nullptr;
                plist_dict_next_item(node, iter, nullptr, &value);
                // A null value means the dictionary is exhausted. The assignment records a failing
                // child before breaking instead of returning, so the iterator is still freed
                // below.
                if (value == nullptr || !(safe = isSafeTree(value, depth + 1))) {
                    break;
                }
            }
            std::free(iter);
            return safe;
        }
        case PLIST_ARRAY: {
            const uint32_t size = plist_array_get_size(node);
            for (uint32_t i = 0; i < size; ++i) {
                if (!isSafeTree(plist_array_get_item(node, i), depth + 1)) {
                    return false;
                }
            }
            return true;
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            // strlen stops at the first U+0000 while length counts every byte. For example, "a\0b"
            // gives 1 against 3 and is refused. A null text passes and becomes "" in toJson.
            return text == nullptr || std::strlen(text) == length;
        }
        case PLIST_BOOLEAN:
        case PLIST_UINT:
        case PLIST_REAL:
        case PLIST_UID:
        case PLIST_DATA:
        case PLIST_DATE:
            return true;
        // Any node type not listed above refuses the whole tree.
        default:
            return false;
    }
}

// Called only on trees isSafeTree accepted.
nlohmann::json toJson(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            nlohmann::json object = nlohmann::json::object();
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            for (;;) {
                char* rawKey = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, iter, &rawKey, &value);
                MallocText key(rawKey);
                if (value == nullptr) {
                    break;
                }
                // A null key becomes "". If two keys are equal, the later value replaces the
                // earlier one in the object.
                object[key ? key.get() : ""] = toJson(value);
            }
            std::free(iter);
            return object;
        }
        case PLIST_ARRAY: {
            nlohmann::json array = nlohmann::json::array();
            const uint32_t size = plist_array_get_size(node);
            for (uint32_t i = 0; i < size; ++i) {
                array.push_back(toJson(plist_array_get_item(node, i)));
            }
            return array;
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return nlohmann::json(text ? std::string(text, length) : std::string());
        }
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return nlohmann::json(value != 0);
        }
        case PLIST_UINT:
            return integerValue(node);
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return nlohmann::json(value);
        }
        case PLIST_UID: {
            uint64_t value = 0;
            plist_get_uid_val(node, &value);
            return nlohmann::json(value);
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            plist_get_data_ptr(node, &length);
            // Only the length is kept, so a 16-byte blob becomes "<data 16 bytes>". A date
            // likewise loses its value.
            return nlohmann::json("<data " + std::to_string(length) + " bytes>");
        }
        case PLIST_DATE:
            return nlohmann::json("<date>");
        default:
            return nlohmann::json();
    }
}

}  // namespace

void NodeDeleter::operator()(void* node) const {
    plist_free(static_cast<plist_t>(node));
}

std::optional<std::string> readBytes(const std::string& path) {
    // A link of another user at the path reads as no file (O_NOFOLLOW). Non-blocking, so that
    // opening a pipe without a writer or a device returns at once; only a regular file is then
    // read.
    const auto entry = folderentry::locate(path);
    if (!entry) {
        return std::nullopt;
    }
    const folderentry::Fd file(::openat(entry->folder.get(), entry->name.c_str(),
                                        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!file) {
        return std::nullopt;
    }
    const int fd = file.get();
    struct stat info {};
    std::optional<std::string> bytes;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    // The buffer is sized from fstat, so a file that grows afterwards is read only up to its
    // earlier size.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<uint64_t>(info.st_size) <= kMaxFileSize) {
        std::string data(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
        // EINTR is retried. End of file or an error ends the loop, and the resize keeps only the
        // bytes that arrived, for example after the file shrank.
        while (done < data.size()) {
            const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<size_t>(got);
        }
        data.resize(done);
        bytes = std::move(data);
    }
    return bytes;
}

Node parseRoot(std::string_view bytes) {
    // The size bound also keeps the uint32_t cast below from truncating. The checks run before
    // parsing because deep nesting and multiplying shared values do their harm while the tree is
    // built and freed.
    if (bytes.empty() || bytes.size() > kMaxFileSize || !binaryListIsSafe(bytes) ||
        !xmlListIsShallow(bytes)) {
        return nullptr;
    }
    plist_t raw = nullptr;
    // The result is not checked here. A failed parse leaves raw null, which !root catches.
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
    Node root(raw);
    // Returning null here lets Node free a tree whose root is not a dictionary or that the walk
    // refused.
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT || !isSafeTree(root.get(), 0)) {
        return nullptr;
    }
    return root;
}

std::optional<nlohmann::json> parseDictionary(std::string_view bytes) {
    const Node root = parseRoot(bytes);
    if (!root) {
        return std::nullopt;
    }
    return toJson(root.get());
}

std::optional<nlohmann::json> readDictionary(const std::string& path) {
    const auto bytes = readBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return parseDictionary(*bytes);
}

}  // namespace plistfile
