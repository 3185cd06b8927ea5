#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <QtTest/QTest>
#include <chrono>

#include "RecordingControls.h"
#include "common/Paths.h"
#include "login/LoginState.h"
#include "support/FixedHostIdentity.h"
#include "support/TestSupport.h"

// The exit delay the window tests give the controller in place of the real three seconds.
inline constexpr std::chrono::milliseconds kTestExitDelay{20};

// Turns the event loop until a timer of the given delay, started now, has fired; every timer
// started before it with the same delay has fired by then.
inline void passTimersOf(std::chrono::milliseconds delay) {
    bool fired = false;
    QTimer::singleShot(delay, Qt::PreciseTimer, [&fired] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 20000));
}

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
