// Saving the settings of a confirmed login.
#include "common/Log.h"
#include "common/Paths.h"
#include "common/SecretMask.h"
#include "login/UiViewController.h"
#include "settings/Aes256Text.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

bool UiViewController::SaveDataToLocal(const SettingsValues& values) {
    Log("%@", {values.mode});
    const nlohmann::json settings = settingsDictionary(values);
    // The cipher of the fixed text "PassWord", never of the user's password: the same hex text on
    // every save, so the log shows which key the saves encipher with and reveals nothing else.
    Log("endata = %@", {AES256::aes256_encrypt("PassWord", kPasswordKey)});
    Log("SaveData = %@", {maskSecrets(settings)});

    const std::string failure = settingsfile::store(paths::settingsFile(), settings);
    if (!failure.empty()) {
        Log("save settings fail = %@", {failure});
        return false;
    }
    return true;
}
