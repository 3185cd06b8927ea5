#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>
#include <chrono>

#include "RecordingControls.h"
#include "app/AppDelegate.h"
#include "common/PropertyList.h"
#include "login/UiViewController.h"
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

// Turns the event loop until every task of the controller has been shown or dropped, or the
// timeout has passed; whether they were.
inline bool tasksEnded(const UiViewController& controller, int timeoutMs) {
    if (controller.tasks().settled()) {
        return true;
    }
    QSignalSpy settled(&controller.tasks(), &PressTasks::allSettled);
    return settled.wait(timeoutMs);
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

// Recording controls for a controller, services over a folder of the test's own (the settings file
// and the endpoint map there, absent until a test writes them) and a fixed workstation identity,
// and the log captured.
class LoginTest : public testing::Test {
protected:
    // The controller's services; requests end after the given bound.
    UiViewController::Services services(std::chrono::milliseconds requestBound =
                                            printservice::PrintServerClient::kRequestBound) const {
        return {printservice::PrintServerClient(identity, endpointMapPath().string(), requestBound),
                SettingsStore(settingsFile.string())};
    }
    std::filesystem::path endpointMapPath() const { return dir.file("VirtualConfig"); }
    void writeSettings(const nlohmann::json& root) const {
        writeFile(settingsFile, xmlPlist(root));
    }
    // The client's dictionary of the settings file; nothing when the file is no dictionary.
    std::optional<nlohmann::json> savedSettings() const {
        const auto root = plistfile::readDictionary(settingsFile);
        return root ? std::optional(root->at("vantorix")) : std::nullopt;
    }

    TempDir dir;
    // Where the controllers made after a change load and save.
    std::filesystem::path settingsFile = dir.file("VirtualFile");
    LogCapture log;
    RecordingControls controls;
    std::shared_ptr<FixedHostIdentity> identity = std::make_shared<FixedHostIdentity>();
};
