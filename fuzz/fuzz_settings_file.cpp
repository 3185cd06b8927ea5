// A settings file as the window loads it at start: the start sequence over a recording fake of the
// window's controls, with the settings file holding the input.
#include "FuzzSupport.h"
#include "common/Paths.h"
#include "login/LoginState.h"
#include "login/RecordingControls.h"
#include "login/UiViewController.h"

namespace {
std::string settingsPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietProcess();
    settingsPath = fuzzsupport::scratchFile("VirtualFile");
    paths::setSettingsFile(settingsPath);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::writeScratch(settingsPath, data, size);
    login::resetLoginStateForTesting();
    RecordingControls controls;
    UiViewController controller(controls);
    controller.test();
    return 0;
}
