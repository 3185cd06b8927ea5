// A settings file as the store loads it and then saves over it: whatever the file held, the save
// of the settings dictionary it loaded (or of an empty one) succeeds and leaves a file whose next
// load holds a settings dictionary.
#include <cstdlib>

#include "FuzzSupport.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

namespace {
std::string settingsPath;

// The settings dictionary of a loaded file; null when there is none.
nlohmann::json settingsOf(const std::optional<nlohmann::json>& root) {
    if (!root) {
        return nullptr;
    }
    const auto found = root->find(settingskeys::kRoot);
    return found != root->end() && found->is_object() ? *found : nullptr;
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
    nlohmann::json settings = settingsOf(store.load());
    if (settings.is_null()) {
        settings = nlohmann::json::object();
    }
    if (!store.save(settings).empty()) {
        std::abort();
    }
    if (!settingsOf(store.load()).is_object()) {
        std::abort();
    }
    return 0;
}
