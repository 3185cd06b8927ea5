#include "settings/SettingsStore.h"

#include <plist/plist.h>

#include <memory>

#include "common/PropertyList.h"
#include "common/PropertyListIntegers.h"
#include "settings/SettingsKeys.h"
#include "settings/SharedFileWrite.h"

namespace {

using plistfile::Node;

// The property-list form of a JSON value; null for values a property list cannot hold.
plist_t toNode(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return plist_new_string(value.get_ref<const std::string&>().c_str());
        case nlohmann::json::value_t::boolean:
            return plist_new_bool(value.get<bool>() ? 1 : 0);
        case nlohmann::json::value_t::number_integer:
            return plistfile::newInteger(value.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return plistfile::newUnsignedInteger(value.get<uint64_t>());
        case nlohmann::json::value_t::number_float:
            return plist_new_real(value.get<double>());
        case nlohmann::json::value_t::object: {
            plist_t dict = plist_new_dict();
            for (const auto& [key, member] : value.items()) {
                if (plist_t node = toNode(member)) {
                    plist_dict_set_item(dict, key.c_str(), node);
                }
            }
            return dict;
        }
        case nlohmann::json::value_t::array: {
            plist_t array = plist_new_array();
            for (const auto& element : value) {
                if (plist_t node = toNode(element)) {
                    plist_array_append_item(array, node);
                }
            }
            return array;
        }
        default:
            return nullptr;
    }
}

// The file's top-level dictionary as stored, read through the same checks as at start; a new
// empty one when there is none to keep.
Node existingRoot(const std::string& path) {
    if (const auto bytes = plistfile::readBytes(path)) {
        Node root = plistfile::parseRoot(*bytes);
        if (root && plist_dict_get_size(root.get()) > 0) {
            return root;
        }
    }
    return Node(plist_new_dict());
}

}  // namespace

std::optional<nlohmann::json> SettingsStore::load() const {
    return plistfile::readDictionary(path_);
}

std::string SettingsStore::save(const nlohmann::json& settings) const {
    const Node root = existingRoot(path_);
    // A file may name the key more than once (a binary list can); every copy goes, or the next
    // load could find an old one instead of this save.
    while (plist_dict_get_item(root.get(), settingskeys::kRoot)) {
        plist_dict_remove_item(root.get(), settingskeys::kRoot);
    }
    plist_dict_set_item(root.get(), settingskeys::kRoot, toNode(settings));

    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    const std::unique_ptr<char, decltype(&plist_to_xml_free)> text(xml, &plist_to_xml_free);
    if (!text) {
        return "the settings could not be encoded";
    }

    if (length > plistfile::kMaxFileSize) {
        // A file larger than the start reads would be lost to the next load and the next save.
        return "the settings file would be larger than " + std::to_string(plistfile::kMaxFileSize) +
               " bytes";
    }
    return settingsfile::writeSharedFile(path_, std::string_view(text.get(), length));
}
