#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// What the server address field allows, as "ServerIP_Mode" sets it.
enum class AddressLock { Editable, ReadOnly, Hidden };

// The login settings, the settings file's "vantorix" dictionary as plain values. Each is what the
// file stores under its key (settings/SettingsKeys.h), or nothing.
struct LoginSettings {
    // The server-address mode a save keeps when the file gives none: the field editable.
    static constexpr const char* kEditableServerIPMode = "1";

    // "1" editable, "2" read-only, "3" hidden; other texts are kept as they are, and leave the
    // field editable.
    std::optional<std::string> serverIPMode;
    std::optional<std::string> serverIp;
    std::optional<std::string> userName;
    // Enciphered, as stored: password() gives it deciphered.
    std::optional<std::string> passWord;
    // The caption of the mode.
    std::optional<std::string> authMode;
    std::optional<std::string> mac;
    std::optional<std::string> domainName;
    std::optional<std::string> domainUser;
    std::optional<std::string> selectPrinterName;
    // The chosen printer's id: a text or a number, exactly as the server sent it.
    std::optional<nlohmann::json> selectedPrinter;

    // The values of a settings dictionary. A value of another kind than its key takes (from a
    // file edited by hand) is absent, except that "ServerIP_Mode" stored as the integer 1, 2 or 3
    // counts as its decimal text, so that the lock it sets holds and the next save keeps it.
    static LoginSettings of(const nlohmann::json& dictionary);
    // The settings dictionary holding the present values.
    nlohmann::json dictionary() const;

    // What serverIPMode allows.
    AddressLock addressLock() const;
    // The stored password deciphered; nothing when there is none or it does not decipher.
    std::optional<std::string> password() const;
    // The stored form of a password, enciphered with the settings' key; nothing for a text that
    // cannot be enciphered.
    static std::optional<std::string> cipherOf(const std::string& password);

    bool operator==(const LoginSettings&) const = default;
};
