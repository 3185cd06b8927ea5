#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QtTest/QTest>
#include <chrono>

#include "RecordingControls.h"
#include "app/AppDelegate.h"
#include "common/Paths.h"
#include "common/PropertyList.h"
#include "login/UiViewController.h"
#include "support/FixedHostIdentity.h"
#include "support/TestSeams.h"
#include "support/TestSupport.h"

// The exit delay the window tests give the controller in place of the real three seconds.
inline constexpr std::chrono::milliseconds kTestExitDelay{20};

// The store over the settings file the test seams point the program at.
inline SettingsStore settingsStore() {
    return SettingsStore(paths::settingsFile());
}

// Turns the event loop until a timer of the given delay, started now, has fired; every timer
// started before it with the same delay has fired by then.
inline void passTimersOf(std::chrono::milliseconds delay) {
    bool fired = false;
    QTimer::singleShot(delay, Qt::PreciseTimer, [&fired] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 20000));
}

// Turns the event loop until the controller runs no task or the timeout has passed; whether its
// tasks ended.
inline bool tasksEnded(const UiViewController& controller, int timeoutMs) {
    return QTest::qWaitFor([&controller] { return controller.activeTasksForTesting() == 0; },
                           timeoutMs);
}

// Starts the real window the way the program does: the delegate takes it, it shows, the launch
// ends.
inline void launchWindow(AppDelegate& delegate, QMainWindow& window) {
    delegate.setWindow(&window);
    window.show();
    delegate.applicationDidFinishLaunching();
}

// The window's widget of that kind and name.
template <typename Widget>
Widget* child(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Types the server address into the window, and "demo" as user name and password.
inline void fillLogin(const QWidget& window, const std::string& address) {
    window.findChild<QLineEdit*>("ServerIP")->setText(QString::fromStdString(address));
    window.findChild<QLineEdit*>("UserName")->setText("demo");
    window.findChild<QLineEdit*>("UserPassWord")->setText("demo");
}

// Recording controls for a controller, with the test seams installed (temporary settings and
// endpoint map paths, a fixed workstation identity, a fresh HttpInterface) and the log captured.
class LoginTest : public testing::Test {
protected:
    std::filesystem::path settingsPath() const { return dir.file("VirtualFile"); }
    void writeSettings(const nlohmann::json& root) const {
        writeFile(settingsPath(), xmlPlist(root));
    }
    // The client's dictionary of the settings file; nothing when the file is no dictionary.
    std::optional<nlohmann::json> savedSettings() const {
        const auto root = plistfile::readDictionary(settingsPath());
        return root ? std::optional(root->at("vantorix")) : std::nullopt;
    }

    TempDir dir;
    LogCapture log;
    RecordingControls controls;
    std::shared_ptr<FixedHostIdentity> identity = std::make_shared<FixedHostIdentity>();
    TestSeams seams{dir, identity};
};
