/*
 * Turns the plain values gathered for a save into the LoginSettings that SettingsStore::save
 * writes. It copies the server, user and mode fields and enciphers the password. Domain fields are
 * filled only for a domain login. The chosen printer's name is resolved to an id through the
 * printer records, falling back to the fixed card-swipe entry.
 */
#include "settings/SettingsToSave.h"

#include "settings/SettingsKeys.h"

namespace {

// The "id" of the first printer record whose "name" is the chosen text; nothing when none matches
// or its "id" is not a text or a number.
std::optional<nlohmann::json> printerIdOf(const nlohmann::json& printers,
                                          const std::string& chosen) {
    for (const nlohmann::json& record : printers) {
        const auto name = record.find("name");
        if (name == record.end() || *name != chosen) {
            continue;
        }
        const auto id = record.find("id");
        if (id != record.end() && (id->is_string() || id->is_number())) {
            return *id;
        }
        // Only the first record with the chosen name counts: one whose "id" is unusable ends the
        // search rather than letting a later record of the same name supply an id.
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

LoginSettings settingsToSave(const SettingsValues& values) {
    LoginSettings settings;
    settings.serverIPMode = values.serverIPMode;
    settings.authMode = values.authMode;
    settings.serverIp = values.server;
    settings.userName = values.userName;
    settings.passWord = LoginSettings::cipherOf(values.passWord);
    settings.mac = values.mac;
    if (values.domainUser) {
        settings.domainName = values.userName;
        settings.domainUser = values.domainUser;
    }
    // With no printer records at all, the card-swipe entry and its id are stored whatever was
    // chosen; for example, printers null and chosen "X" still saves the card-swipe pair.
    if (values.chosenPrinter == kCardSwipeEntry || !values.printers) {
        settings.selectPrinterName = kCardSwipeEntry;
        settings.selectedPrinter = settingskeys::kCardSwipeId;
    } else {
        settings.selectPrinterName = values.chosenPrinter;
        // The id is empty when no record matches; the name is stored regardless.
        settings.selectedPrinter = printerIdOf(*values.printers, values.chosenPrinter);
    }
    return settings;
}
