#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "settings/LoginSettings.h"

// Everything a save writes, as plain values, taken before the settings dictionary is built.
struct SettingsValues {
    std::string serverIPMode;
    // The caption of the mode; nothing when none was chosen.
    std::optional<std::string> authMode;
    std::string server;
    std::string userName;
    // As typed: the save enciphers it.
    std::string passWord;
    std::optional<std::string> mac;
    // The login name, given for a login that identifies the workstation by its domain only: the
    // save then records the domain (the user name field's text) and this name.
    std::optional<std::string> domainUser;
    // The text of SelectPrinter when the save is made, and the printer records it is looked up in.
    std::string chosenPrinter;
    std::shared_ptr<const nlohmann::json> printers;
};

// The login settings a save stores for the given values, with the password enciphered.
LoginSettings settingsToSave(const SettingsValues& values);
