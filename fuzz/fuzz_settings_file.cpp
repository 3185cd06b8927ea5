// A settings file as the store loads it and then saves over it: whatever the file held, the save
// of the settings it loaded (none when it held none) succeeds, and the next load gives them back.
#include <cstdlib>

#include "FuzzSupport.h"
#include "settings/SettingsStore.h"

namespace {
std::string settingsPath;

// The settings of a loaded file; nothing when it holds no settings dictionary.
std::optional<LoginSettings> settingsOf(const std::optional<nlohmann::json>& root) {
    const nlohmann::json* stored = root ? SettingsStore::settingsDictionaryOf(*root) : nullptr;
    if (!stored) {
        return std::nullopt;
    }
    return LoginSettings::of(*stored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietProcess();
    settingsPath = fuzzsupport::scratchFile("VirtualFile");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::writeScratch(settingsPath, data, size);
    const SettingsStore store(settingsPath);
    const LoginSettings settings = settingsOf(store.load()).value_or(LoginSettings{});
    if (!store.save(settings).succeeded()) {
        std::abort();
    }
    if (settingsOf(store.load()) != settings) {
        std::abort();
    }
    return 0;
}
