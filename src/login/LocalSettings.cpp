// The window's settings: filled from the settings file at start, saved after a confirmed login.
#include "common/Log.h"
#include "common/Paths.h"
#include "common/PropertyList.h"
#include "common/SecretMask.h"
#include "login/AuthModes.h"
#include "login/LoginState.h"
#include "login/MainThread.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "settings/Aes256Text.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

namespace {

// A settings value counts only when it is a text; a value of another kind (from a file edited by
// hand) is treated as absent.
std::optional<std::string> textValue(const nlohmann::json& settings, const char* key) {
    // A missing key and a key holding a number, boolean, array or object both give nullopt, so
    // callers treat them alike; for example, a server address mode stored as the number 2 rather
    // than the text "2" is ignored and the control keeps its laid-out state.
    const auto found = settings.find(key);
    if (found == settings.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// Used only for the log: a present secret becomes the mask value and an absent one stays absent,
// so the log shows whether a password was stored or decrypted without showing it.
std::optional<nlohmann::json> maskedOrNull(const std::optional<std::string>& secret) {
    if (!secret) {
        return std::nullopt;
    }
    return nlohmann::json(kSecretMask);
}

}  // namespace

// Fills the controls from the object under the root key of the settings file. It stops with a log
// line when the file cannot be read or is empty, or when that key is missing, not an object or
// empty. After that, each setting is applied on its own, so a missing or malformed one leaves only
// its own control as laid out.
void UiViewController::GetLocalData() {
    Log("GetLocaldata");
    const std::optional<nlohmann::json> file = plistfile::readDictionary(paths::settingsFile());
    Log("read data = %@", {file ? std::optional(maskSecrets(*file)) : std::nullopt});
    if (!file || file->empty()) {
        Log("read file fail");
        return;
    }
    const auto stored = file->find(settingskeys::kRoot);
    if (stored == file->end() || !stored->is_object() || stored->empty()) {
        Log("not found cur user info fail");
        return;
    }
    const nlohmann::json& settings = *stored;
    Log("%@", {maskSecrets(settings)});

    // The mode text is kept for the next save whatever it is; only "2" (field disabled) and "3"
    // (field and caption hidden) change the window, so "1" or any other text leaves the field
    // editable.
    if (const auto mode = textValue(settings, settingskeys::kServerIPMode)) {
        login::serverIPMode.set(*mode);
        if (*mode == "2") {
            controls_.setEnabled(Outlet::ServerIP, false);
        } else if (*mode == "3") {
            controls_.setHidden(Outlet::ServerIP, true);
            controls_.setHidden(Outlet::ServerIPLabel, true);
        }
    }
    if (const auto server = textValue(settings, settingskeys::kServerIp)) {
        controls_.setStringValue(Outlet::ServerIP, *server);
        Log("server = %@", {controls_.stringValue(Outlet::ServerIP)});
    }
    if (const auto userName = textValue(settings, settingskeys::kUserName)) {
        controls_.setStringValue(Outlet::UserName, *userName);
    }
    // When decryption yields nothing, the password field keeps what it had rather than showing the
    // stored cipher text.
    if (const auto enciphered = textValue(settings, settingskeys::kPassWord)) {
        Log("enpass = %@", {maskedOrNull(enciphered)});
        const auto password = AES256::aes256_decrypt(*enciphered, kPasswordKey);
        Log("pass = %@", {maskedOrNull(password)});
        if (password) {
            controls_.setStringValue(Outlet::UserPassWord, *password);
        }
    }
    // A stored mode is chosen only when it is one of the list's items, so an edited or stale value
    // cannot select nothing; otherwise the list keeps its current choice.
    if (const auto mode = textValue(settings, settingskeys::kAuthMode)) {
        const auto modes = controls_.objectValues(Outlet::AuthModeSelect);
        if (std::find(modes.begin(), modes.end(), *mode) != modes.end()) {
            controls_.selectItemWithObjectValue(Outlet::AuthModeSelect, *mode);
        }
    }
    // The view's printer list starts with the card swipe entry, so only another stored name is
    // appended and then chosen.
    if (const auto printer = textValue(settings, settingskeys::kSelectPrinterName);
        printer && *printer != kCardSwipeEntry) {
        controls_.addItemWithObjectValue(Outlet::SelectPrinter, *printer);
        controls_.selectItemWithObjectValue(Outlet::SelectPrinter, *printer);
    }
}

namespace {

// The "id" of the first printer record whose "name" is the chosen text; nothing when none matches
// or its "id" is not a text or a number.
std::optional<nlohmann::json> printerIdOf(const nlohmann::json& printers,
                                          const std::string& chosen) {
    // The search stops at the first record with a matching name even when its id is unusable, so a
    // later record with the same name is never consulted; a name that is not a string never equals
    // the chosen text.
    for (const nlohmann::json& record : printers) {
        const auto name = record.find("name");
        if (name == record.end() || *name != chosen) {
            continue;
        }
        const auto id = record.find("id");
        if (id != record.end() && (id->is_string() || id->is_number())) {
            return *id;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Copies what the controls show, builds a dictionary from an empty object and hands it to the
// settings store; it returns false only when the store reports a failure text.
bool UiViewController::SaveDataToLocal() {
    struct Shown {
        std::optional<std::string> mode;
        std::string server, userName, passWord, printer;
    } shown;
    // The controls are read only on the main thread, as the LoginControls contract requires; the
    // rest of the save works on these copied strings.
    runOnMainThread([this, &shown] {
        shown.mode = controls_.objectValueOfSelectedItem(Outlet::AuthModeSelect);
        shown.server = controls_.stringValue(Outlet::ServerIP);
        shown.userName = controls_.stringValue(Outlet::UserName);
        shown.passWord = controls_.stringValue(Outlet::UserPassWord);
        shown.printer = controls_.stringValue(Outlet::SelectPrinter);
    });

    using namespace settingskeys;
    Log("%@", {shown.mode});
    nlohmann::json settings = nlohmann::json::object();
    // The server address mode is written back as loaded, not derived from the field's current
    // state.
    settings[kServerIPMode] = login::serverIPMode.get();
    // A dictionary stored in a property list cannot hold an absent value: the key is left out.
    if (shown.mode) {
        settings[kAuthMode] = *shown.mode;
    }
    settings[kServerIp] = shown.server;
    settings[kUserName] = shown.userName;
    // When encryption yields nothing, the password key is left out rather than stored in plain
    // text.
    if (const auto enciphered = AES256::aes256_encrypt(shown.passWord, kPasswordKey)) {
        settings[kPassWord] = *enciphered;
    }
    if (const auto mac = HttpInterface::GetMacAddress()) {
        settings[kMac] = *mac;
    }
    // An unchosen mode (nullopt) never equals the domain mode, so the domain keys are written only
    // for an explicit domain choice.
    if (shown.mode == authmode::kDomain) {
        settings[kDomainName] = shown.userName;
        settings[kDomainUser] = host::hostIdentity()->loginName();
    }
    const auto printers = HttpInterface::GetPrinterList();
    // When card swipe is shown or no printer list can be fetched, both the name and the id fall
    // back to card swipe, whatever name the list shows.
    if (shown.printer == kCardSwipeEntry || !printers) {
        settings[kSelectPrinterName] = kCardSwipeEntry;
        settings[kSelectedPrinter] = kCardSwipeId;
    } else {
        settings[kSelectPrinterName] = shown.printer;
        // With no matching record, or a record whose id is unusable, the name is saved without a
        // selected printer id.
        if (const auto id = printerIdOf(*printers, shown.printer)) {
            settings[kSelectedPrinter] = *id;
        }
    }
    Log("endata = %@", {AES256::aes256_encrypt("PassWord", kPasswordKey)});
    Log("SaveData = %@", {maskSecrets(settings)});

    // An empty failure text means the store succeeded.
    const std::string failure = settingsfile::store(paths::settingsFile(), settings);
    if (!failure.empty()) {
        Log("save settings fail = %@", {failure});
        return false;
    }
    return true;
}
