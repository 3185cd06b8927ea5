#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace settingsfile {

// Stores a settings dictionary under "vantorix" in the settings file at path, replacing what was
// stored there whole and keeping every other top-level key with its exact value. A file that
// cannot be read as a dictionary is replaced by one holding only "vantorix". Members of kinds a
// property list cannot hold (null) are left out. The file is written to a temporary file in the
// same folder and renamed over the old one, keeping its permissions; where the folder is not
// writable but the file is, it is written in place. Returns an empty text on success, else the
// reason it could not be written.
std::string store(const std::string& path, const nlohmann::json& settings);

}  // namespace settingsfile
