// Filling the window from the settings file at start.
#include "common/Log.h"
#include "common/Paths.h"
#include "common/PropertyList.h"
#include "common/SecretMask.h"
#include "login/AuthModes.h"
#include "login/LoginState.h"
#include "login/UiViewController.h"
#include "settings/Aes256Text.h"
#include "settings/SettingsKeys.h"

namespace {

// A settings value counts only when it is a text; a value of another kind (from a file edited by
// hand) is treated as absent.
std::optional<std::string> textValue(const nlohmann::json& settings, const char* key) {
    const auto found = settings.find(key);
    if (found == settings.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// "ServerIP_Mode" is a text, but another tool may store the mode as the integer 1, 2 or 3: that
// counts as its decimal text, so that the lock it sets holds and the next save keeps it.
std::optional<std::string> serverModeValue(const nlohmann::json& settings) {
    const auto found = settings.find(settingskeys::kServerIPMode);
    if (found != settings.end() && found->is_number_integer() && *found >= 1 && *found <= 3) {
        return std::to_string(found->get<int>());
    }
    return textValue(settings, settingskeys::kServerIPMode);
}

std::optional<nlohmann::json> maskedOrNull(const std::optional<std::string>& secret) {
    if (!secret) {
        return std::nullopt;
    }
    return nlohmann::json(kSecretMask);
}

}  // namespace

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

    if (const auto mode = serverModeValue(settings)) {
        login::serverIPMode.set(*mode);
        if (*mode == "2") {
            controls().setEnabled(TextOutlet::ServerIP, false);
        } else if (*mode == "3") {
            controls().setHidden(TextOutlet::ServerIP, true);
            controls().setHidden(TextOutlet::ServerIPLabel, true);
        }
    }
    if (const auto server = textValue(settings, settingskeys::kServerIp)) {
        controls().setStringValue(TextOutlet::ServerIP, *server);
        Log("server = %@", {controls().stringValue(TextOutlet::ServerIP)});
    }
    if (const auto userName = textValue(settings, settingskeys::kUserName)) {
        controls().setStringValue(TextOutlet::UserName, *userName);
    }
    if (const auto enciphered = textValue(settings, settingskeys::kPassWord)) {
        Log("enpass = %@", {maskedOrNull(enciphered)});
        const auto password = AES256::aes256_decrypt(*enciphered, kPasswordKey);
        Log("pass = %@", {maskedOrNull(password)});
        if (password) {
            controls().setStringValue(TextOutlet::UserPassWord, *password);
        }
    }
    if (const auto mode = textValue(settings, settingskeys::kAuthMode)) {
        const auto modes = controls().objectValues(ListOutlet::AuthModeSelect);
        if (std::find(modes.begin(), modes.end(), *mode) != modes.end()) {
            controls().selectItemWithObjectValue(ListOutlet::AuthModeSelect, *mode);
        }
    }
    if (const auto printer = textValue(settings, settingskeys::kSelectPrinterName);
        printer && *printer != kCardSwipeEntry) {
        controls().addItemWithObjectValue(ListOutlet::SelectPrinter, *printer);
        controls().selectItemWithObjectValue(ListOutlet::SelectPrinter, *printer);
    }
}
