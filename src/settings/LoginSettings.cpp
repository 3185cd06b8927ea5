/*
 * Converts between the settings file's dictionary and LoginSettings, and derives the address lock
 * and the deciphered password. of reads each key through a lookup that checks its JSON kind, so a
 * value of the wrong kind becomes absent. dictionary writes back only the listed keys that hold a
 * value, so reading and then writing drops mistyped and unknown entries. Passwords pass through
 * the AES256 text layer with kPasswordKey in both directions.
 */
#include "settings/LoginSettings.h"

#include "settings/Aes256Text.h"
#include "settings/SettingsKeys.h"

namespace {

using namespace settingskeys;

std::optional<std::string> textAt(const nlohmann::json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::optional<std::string> serverModeAt(const nlohmann::json& dictionary) {
    const auto found = dictionary.find(kServerIPMode);
    // The integer 2 becomes "2". An integer 4 or a number with a fraction falls through to textAt,
    // which is not a string, so it is absent.
    if (found != dictionary.end() && found->is_number_integer() && *found >= 1 && *found <= 3) {
        return std::to_string(found->get<int>());
    }
    return textAt(dictionary, kServerIPMode);
}

std::optional<nlohmann::json> printerIdAt(const nlohmann::json& dictionary) {
    const auto found = dictionary.find(kSelectedPrinter);
    // A boolean, an array or a number with a fraction counts as no printer.
    if (found == dictionary.end() || !(found->is_string() || found->is_number_integer())) {
        return std::nullopt;
    }
    return *found;
}

void put(nlohmann::json& dictionary, const char* key, const std::optional<std::string>& value) {
    if (value) {
        dictionary[key] = *value;
    }
}

}  // namespace

LoginSettings LoginSettings::of(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return {};
    }
    return {serverModeAt(dictionary),
            textAt(dictionary, kServerIp),
            textAt(dictionary, kUserName),
            textAt(dictionary, kPassWord),
            textAt(dictionary, kAuthMode),
            textAt(dictionary, kMac),
            textAt(dictionary, kDomainName),
            textAt(dictionary, kDomainUser),
            textAt(dictionary, kSelectPrinterName),
            printerIdAt(dictionary)};
}

nlohmann::json LoginSettings::dictionary() const {
    nlohmann::json dictionary = nlohmann::json::object();
    put(dictionary, kServerIPMode, serverIPMode);
    put(dictionary, kAuthMode, authMode);
    put(dictionary, kServerIp, serverIp);
    put(dictionary, kUserName, userName);
    put(dictionary, kPassWord, passWord);
    put(dictionary, kMac, mac);
    put(dictionary, kDomainName, domainName);
    put(dictionary, kDomainUser, domainUser);
    put(dictionary, kSelectPrinterName, selectPrinterName);
    // Stored as JSON, so a numeric id is written back as a number, not as its text.
    if (selectedPrinter) {
        dictionary[kSelectedPrinter] = *selectedPrinter;
    }
    return dictionary;
}

AddressLock LoginSettings::addressLock() const {
    // Any other text, or no mode at all, leaves the field editable.
    if (serverIPMode == "2") {
        return AddressLock::ReadOnly;
    }
    if (serverIPMode == "3") {
        return AddressLock::Hidden;
    }
    return AddressLock::Editable;
}

std::optional<std::string> LoginSettings::password() const {
    // The stored cipher of an empty password reads back as nothing, because the text layer refuses
    // an empty result.
    return passWord ? AES256::aes256_decrypt(*passWord, kPasswordKey) : std::nullopt;
}

std::optional<std::string> LoginSettings::cipherOf(const std::string& password) {
    return AES256::aes256_encrypt(password, kPasswordKey);
}
