#include "settings/SettingsStore.h"

#include <plist/plist.h>

#include <filesystem>
#include <memory>

#include "common/Log.h"
#include "common/PropertyList.h"
#include "common/PropertyListIntegers.h"
#include "settings/SettingsKeys.h"
#include "settings/SharedFileWrite.h"

namespace {

using plistfile::Node;

// The property-list form of a settings value, a text or a number.
plist_t toNode(const nlohmann::json& value) {
    if (value.is_string()) {
        return plist_new_string(value.get_ref<const std::string&>().c_str());
    }
    if (value.is_number_unsigned()) {
        return plistfile::newUnsignedInteger(value.get<uint64_t>());
    }
    if (value.is_number_integer()) {
        return plistfile::newInteger(value.get<int64_t>());
    }
    return plist_new_real(value.get<double>());
}

plist_t dictionaryNode(const LoginSettings& settings) {
    plist_t dictionary = plist_new_dict();
    const nlohmann::json values = settings.dictionary();
    for (const auto& [key, value] : values.items()) {
        plist_dict_set_item(dictionary, key.c_str(), toNode(value));
    }
    return dictionary;
}

// Whether a file, or a link, is at the path: what a save replaces.
bool fileOrLinkAt(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    return std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status);
}

// The file's top-level dictionary as stored, read through the same checks as at start; a new
// empty one when there is none to keep. A file there that cannot be read so is logged, as the save
// replaces it with one that holds only the login settings.
Node existingRoot(const std::string& path) {
    const auto bytes = plistfile::readBytes(path);
    if (bytes) {
        Node root = plistfile::parseRoot(*bytes);
        if (root) {
            return plist_dict_get_size(root.get()) > 0 ? std::move(root) : Node(plist_new_dict());
        }
    }
    if (bytes || fileOrLinkAt(path)) {
        Log("replace unreadable settings file = %@", {path});
    }
    return Node(plist_new_dict());
}

}  // namespace

std::optional<nlohmann::json> SettingsStore::load() const {
    return plistfile::readDictionary(path_);
}

const nlohmann::json* SettingsStore::settingsDictionaryOf(const nlohmann::json& file) {
    const auto found = file.find(settingskeys::kRoot);
    return found != file.end() && found->is_object() ? &*found : nullptr;
}

SaveResult SettingsStore::save(const LoginSettings& settings) const {
    const Node root = existingRoot(path_);
    // A file may name the key more than once (a binary list can); every copy goes, or the next
    // load could find an old one instead of this save.
    while (plist_dict_get_item(root.get(), settingskeys::kRoot)) {
        plist_dict_remove_item(root.get(), settingskeys::kRoot);
    }
    plist_dict_set_item(root.get(), settingskeys::kRoot, dictionaryNode(settings));

    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    const std::unique_ptr<char, decltype(&plist_to_xml_free)> text(xml, &plist_to_xml_free);
    if (!text) {
        return SaveFailure{SaveFailure::Cause::Unencodable, "the settings could not be encoded"};
    }

    if (length > plistfile::kMaxFileSize) {
        // A file larger than the start reads would be lost to the next load and the next save.
        return SaveFailure{SaveFailure::Cause::TooLarge,
                           "the settings file would be larger than " +
                               std::to_string(plistfile::kMaxFileSize) + " bytes"};
    }
    std::string failure =
        settingsfile::writeSharedFile(path_, std::string_view(text.get(), length));
    if (!failure.empty()) {
        return SaveFailure{SaveFailure::Cause::NotWritten, std::move(failure)};
    }
    return {};
}
