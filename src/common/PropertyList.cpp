#include "common/PropertyList.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/BinaryPropertyListCheck.h"

namespace plistfile {
namespace {

struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

struct MallocDeleter {
    void operator()(char* text) const { std::free(text); }
};
using MallocText = std::unique_ptr<char, MallocDeleter>;

std::optional<nlohmann::json> toJson(plist_t node, int depth) {
    if (depth > kMaxDepth) {
        return std::nullopt;
    }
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
                auto converted = toJson(value, depth + 1);
                if (!converted) {
                    std::free(iter);
                    return std::nullopt;
                }
                object[key ? key.get() : ""] = std::move(*converted);
            }
            std::free(iter);
            return object;
        }
        case PLIST_ARRAY: {
            nlohmann::json array = nlohmann::json::array();
            const uint32_t size = plist_array_get_size(node);
            for (uint32_t i = 0; i < size; ++i) {
                auto converted = toJson(plist_array_get_item(node, i), depth + 1);
                if (!converted) {
                    return std::nullopt;
                }
                array.push_back(std::move(*converted));
            }
            return array;
        }
        case PLIST_STRING: {
            // Read with its length: the parser aborts the process when the plain accessor meets a
            // text holding U+0000, which no file of ours has and which makes the file damaged.
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            if (text == nullptr) {
                return nlohmann::json("");
            }
            if (std::strlen(text) != length) {
                return std::nullopt;
            }
            return nlohmann::json(std::string(text, length));
        }
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return nlohmann::json(value != 0);
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // The format stores negative integers as their 64-bit two's complement.
            return nlohmann::json(static_cast<int64_t>(value));
        }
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
            return nlohmann::json("<data " + std::to_string(length) + " bytes>");
        }
        case PLIST_DATE:
            return nlohmann::json("<date>");
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> readBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<uint64_t>(info.st_size) <= kMaxFileSize) {
        std::string data(static_cast<size_t>(info.st_size), '\0');
        size_t done = 0;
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
    ::close(fd);
    return bytes;
}

std::optional<nlohmann::json> parseDictionary(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > kMaxFileSize || !binaryListIsSafe(bytes)) {
        return std::nullopt;
    }
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
    const Node root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        return std::nullopt;
    }
    return toJson(root.get(), 0);
}

std::optional<nlohmann::json> readDictionary(const std::string& path) {
    const auto bytes = readBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return parseDictionary(*bytes);
}

}  // namespace plistfile
