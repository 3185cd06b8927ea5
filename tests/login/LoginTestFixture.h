#pragma once

#include <gtest/gtest.h>

#include "RecordingControls.h"
#include "common/Paths.h"
#include "login/LoginState.h"
#include "support/FixedHostIdentity.h"
#include "support/TestSupport.h"

// A controller over recording controls, with a temporary settings file path, a fixed workstation
// identity and the log captured.
class LoginTest : public testing::Test {
protected:
    LoginTest() : identity(std::make_shared<FixedHostIdentity>()) {
        paths::setSettingsFile(settingsPath().string());
        host::setHostIdentity(identity);
        login::resetLoginStateForTesting();
    }
    ~LoginTest() override {
        host::setHostIdentity(nullptr);
        paths::setSettingsFile(paths::kSettingsFile);
        login::resetLoginStateForTesting();
    }

    std::filesystem::path settingsPath() const { return dir.file("VirtualFile"); }
    void writeSettings(const nlohmann::json& root) const {
        writeFile(settingsPath(), xmlPlist(root));
    }

    TempDir dir;
    LogCapture log;
    RecordingControls controls;
    std::shared_ptr<FixedHostIdentity> identity;
};
