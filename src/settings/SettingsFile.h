#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace settingsfile {

// Stores a settings dictionary under "vantorix" in the settings file at path, replacing what was
// stored there whole and keeping every other top-level key with its exact value. The old file is
// read through the same checks as at start; one that cannot be read safely as a dictionary is
// replaced by one holding only "vantorix". Members of kinds a property list cannot hold (null)
// are left out. The file is written as writeSharedFile writes it. Returns an empty text on
// success, else the reason it could not be written.
std::string store(const std::string& path, const nlohmann::json& settings);

}  // namespace settingsfile
