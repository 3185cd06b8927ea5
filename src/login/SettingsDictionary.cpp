/*
 * Builds the JSON object a save writes from captured SettingsValues, adding the MAC, domain fields
 * and enciphered password only when present, and the chosen printer with an id looked up in the
 * printer records.
 */
#include "login/SettingsDictionary.h"

#include "login/AuthModes.h"
#include "settings/Aes256Text.h"
#include "settings/SettingsKeys.h"

namespace {

// The "id" of the first printer record whose "name" is the chosen text; nothing when none matches
// or its "id" is not a text or a number.
std::optional<nlohmann::json> printerIdOf(const nlohmann::json& printers,
                                          const std::string& chosen) {
    // Records are scanned in order, so with duplicate names only the first decides; a record
    // without a name is skipped.
    for (const nlohmann::json& record : printers) {
        const auto name = record.find("name");
        if (name == record.end() || *name != chosen) {
            continue;
        }
        const auto id = record.find("id");
        if (id != record.end() && (id->is_string() || id->is_number())) {
            return *id;
        }
        // A matching record with a missing or unusable id ends the search; later matches are not
        // tried.
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

nlohmann::json settingsDictionary(const SettingsValues& values) {
    using namespace settingskeys;
    nlohmann::json settings = nlohmann::json::object();
    settings[kServerIPMode] = values.serverIPMode;
    if (values.mode) {
        settings[kAuthMode] = authmode::captionOf(*values.mode);
    }
    settings[kServerIp] = values.server;
    settings[kUserName] = values.userName;
    // When encryption yields nothing, the password key is left out entirely.
    if (const auto enciphered = AES256::aes256_encrypt(values.passWord, kPasswordKey)) {
        settings[kPassWord] = *enciphered;
    }
    if (values.mac) {
        settings[kMac] = *values.mac;
    }
    if (values.mode == AuthMode::Domain) {
        settings[kDomainName] = values.userName;
        if (values.domainUser) {
            settings[kDomainUser] = *values.domainUser;
        }
    }
    // Without printer records the card-swipe entry is saved, whatever the chosen text.
    if (values.chosenPrinter == kCardSwipeEntry || !values.printers) {
        settings[kSelectPrinterName] = kCardSwipeEntry;
        settings[kSelectedPrinter] = kCardSwipeId;
    } else {
        settings[kSelectPrinterName] = values.chosenPrinter;
        // A name absent from the records is saved without a selected-printer id.
        if (const auto id = printerIdOf(*values.printers, values.chosenPrinter)) {
            settings[kSelectedPrinter] = *id;
        }
    }
    return settings;
}
