#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "settings/LoginSettings.h"
#include "settings/SaveResult.h"

// The login settings file at one path: a property list whose top-level dictionary holds the login
// settings under "vantorix", beside the keys of other programs. Holds nothing but the path, so one
// store may be used from any thread.
class SettingsStore {
public:
    explicit SettingsStore(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The file's top-level dictionary as stored, read through the checks of
    // plistfile::readDictionary; nothing when there is no file that can be read safely as a
    // dictionary. LoginSettings::of gives the values of its "vantorix" dictionary.
    std::optional<nlohmann::json> load() const;
    // The "vantorix" dictionary of what load() gave, where save() stores the settings; null when
    // there is none.
    static const nlohmann::json* settingsDictionaryOf(const nlohmann::json& file);

    // Stores the settings under "vantorix", replacing what was stored there whole and keeping
    // every other top-level key with its exact value. The old file is read through the same checks
    // as load(); one that cannot be read safely as a dictionary is replaced by one holding only
    // "vantorix", with a log line. The file is written as writeSharedFile writes it.
    SaveResult save(const LoginSettings& settings) const;

private:
    std::string path_;
};
