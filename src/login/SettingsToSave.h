#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "login/AuthModes.h"
#include "settings/LoginSettings.h"

// Everything a save writes, taken before the settings dictionary is built.
struct SettingsValues {
    std::string serverIPMode;
    // Null when no mode was chosen.
    const LoginMode* mode = nullptr;
    std::string server;
    std::string userName;
    std::string passWord;
    std::optional<std::string> mac;
    // The login name, for a mode that saves the domain only.
    std::optional<std::string> domainUser;
    // The text of SelectPrinter when the save is made, and the printer records it is looked up in.
    std::string chosenPrinter;
    std::shared_ptr<const nlohmann::json> printers;
};

// The login settings a save stores for the given values, with the password enciphered.
LoginSettings settingsToSave(const SettingsValues& values);
