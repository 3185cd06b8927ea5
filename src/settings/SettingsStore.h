#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The login settings file at one path, read and written as a plain value: the file's top-level
// dictionary, whose "vantorix" key holds the settings dictionary. Holds nothing but the path, so
// one store may be used from any thread.
class SettingsStore {
public:
    explicit SettingsStore(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The file's top-level dictionary, read through the checks of plistfile::readDictionary;
    // nothing when there is no file that can be read safely as a dictionary.
    std::optional<nlohmann::json> load() const;

    // Stores a settings dictionary under "vantorix", replacing what was stored there whole and
    // keeping every other top-level key with its exact value. The old file is read through the
    // same checks as load(); one that cannot be read safely as a dictionary is replaced by one
    // holding only "vantorix". Members of kinds a property list cannot hold (null) are left out.
    // The file is written as writeSharedFile writes it. Returns an empty text on success, else the
    // reason it could not be written.
    std::string save(const nlohmann::json& settings) const;

private:
    std::string path_;
};
