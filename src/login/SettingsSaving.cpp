// Saving the window's settings after a confirmed login.
#include "common/Log.h"
#include "common/Paths.h"
#include "common/SecretMask.h"
#include "host/HostIdentity.h"
#include "login/AuthModes.h"
#include "login/LoginState.h"
#include "login/MainThread.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "settings/Aes256Text.h"
#include "settings/SettingsFile.h"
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
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

bool UiViewController::SaveDataToLocal() {
    struct Shown {
        std::optional<std::string> mode;
        std::string server, userName, passWord, printer;
    } shown;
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
    settings[kServerIPMode] = login::serverIPMode.get();
    // A dictionary stored in a property list cannot hold an absent value: the key is left out.
    if (shown.mode) {
        settings[kAuthMode] = *shown.mode;
    }
    settings[kServerIp] = shown.server;
    settings[kUserName] = shown.userName;
    if (const auto enciphered = AES256::aes256_encrypt(shown.passWord, kPasswordKey)) {
        settings[kPassWord] = *enciphered;
    }
    if (const auto mac = HttpInterface::GetMacAddress()) {
        settings[kMac] = *mac;
    }
    if (shown.mode == authmode::kDomain) {
        settings[kDomainName] = shown.userName;
        settings[kDomainUser] = host::hostIdentity()->loginName();
    }
    const auto printers = HttpInterface::GetPrinterList();
    if (shown.printer == kCardSwipeEntry || !printers) {
        settings[kSelectPrinterName] = kCardSwipeEntry;
        settings[kSelectedPrinter] = kCardSwipeId;
    } else {
        settings[kSelectPrinterName] = shown.printer;
        if (const auto id = printerIdOf(*printers, shown.printer)) {
            settings[kSelectedPrinter] = *id;
        }
    }
    Log("endata = %@", {AES256::aes256_encrypt("PassWord", kPasswordKey)});
    Log("SaveData = %@", {maskSecrets(settings)});

    const std::string failure = settingsfile::store(paths::settingsFile(), settings);
    if (!failure.empty()) {
        Log("save settings fail = %@", {failure});
        return false;
    }
    return true;
}
