// The process really ends: each test runs the real window in a child process.
#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest/QTest>

#include "LoginTestFixture.h"
#include "app/AppDelegate.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "support/TestServer.h"

namespace {

class ProcessExit : public LoginTest {
protected:
    ProcessExit() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // Starts the window in this process, fills the server address and presses a button.
    void pressInWindow(const std::string& address, const char* button) {
        window = std::make_unique<QMainWindow>();
        launchWindow(delegate, *window);
        delegate.uiViewController()->setExitDelayForTesting(kTestExitDelay);
        fillLogin(*window, address);
        QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    TestServer server;
    std::unique_ptr<QMainWindow> window;
    AppDelegate delegate;
};

}  // namespace

TEST_F(ProcessExit, ConfirmAcceptedEndsWithStatusZero) {
    server.reply(200, R"({"code":"01","directDeviceList":[]})");
    EXPECT_EXIT(
        {
            pressInWindow(server.address(), "ConfirmButton");
            QApplication::exec();
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ProcessExit, CancelEndsAtOnceWhileARequestWaitsForTheServer) {
    server.handle(
        [this](const httplib::Request&, httplib::Response&) { server.waitForShutdown(); });
    EXPECT_EXIT(
        {
            pressInWindow(server.address(), "VerifyButton");
            if (!QTest::qWaitFor([this] { return !server.received().empty(); }, 5000)) {
                std::_Exit(3);
            }
            QTest::mouseClick(window->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
        },
        testing::ExitedWithCode(0), "");
}
