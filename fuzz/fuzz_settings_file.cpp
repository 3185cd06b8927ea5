// A settings file as the window loads it at start and as Confirm then saves over it: the start
// sequence over a recording fake of the window's controls, with the settings file holding the
// input, then the save. Whatever the file held, the save succeeds and leaves a file that the next
// start reads with the settings in it.
#include <cstdlib>

#include "FuzzSupport.h"
#include "common/Paths.h"
#include "common/PropertyList.h"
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
    RecordingControls controls;
    UiViewController controller(controls);
    controller.test();
    // What a Confirm of the loaded window saves; an address Confirm would not send saves nothing.
    const auto press = UiViewController::pressOf(controls, 0, controller.serverIPMode());
    if (!press) {
        return 0;
    }
    SettingsValues values = UiViewController::acceptedValues(*press);
    values.chosenPrinter = controls.stringValue(ListOutlet::SelectPrinter);
    if (!UiViewController::SaveDataToLocal(values)) {
        std::abort();
    }
    const auto saved = plistfile::readDictionary(settingsPath);
    if (!saved || !saved->contains("vantorix")) {
        std::abort();
    }
    return 0;
}
