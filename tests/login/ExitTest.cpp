// The process really ends: each test runs the real window in a child process.
#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "LoginTestFixture.h"
#include "app/AppDelegate.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "support/TestServer.h"

namespace {

class ProcessExit : public LoginTest {
protected:
    ProcessExit() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // Runs the window in this process the way main does: fills the server address, presses a
    // button, then does what the test does once the event loop turns; the process ends with the
    // status the event loop returns, once the window and its controller are gone.
    [[noreturn]] void runWindow(const std::string& address, const char* button,
                                const std::function<void(QMainWindow&)>& meanwhile = {}) {
        int status = 0;
        {
            QMainWindow window;
            AppDelegate delegate(services());
            launchWindow(delegate, window);
            delegate.uiViewController()->setExitDelayForTesting(kTestExitDelay);
            fillLogin(window, address);
            QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
            if (meanwhile) {
                QTimer::singleShot(0, [&meanwhile, &window] { meanwhile(window); });
            }
            status = QApplication::exec();
        }
        std::_Exit(status);
    }

    TestServer server;
};

}  // namespace

TEST_F(ProcessExit, ConfirmAcceptedEndsWithStatusZero) {
    server.reply(200, R"({"code":"01","directDeviceList":[]})");
    EXPECT_EXIT(runWindow(server.address(), "ConfirmButton"), testing::ExitedWithCode(0), "");
}

TEST_F(ProcessExit, CancelEndsPromptlyWhileARequestWaitsForTheServer) {
    server.handle(
        [this](const httplib::Request&, httplib::Response&) { server.waitForShutdown(); });
    EXPECT_EXIT(
        runWindow(server.address(), "VerifyButton",
                  [this](QMainWindow& window) {
                      if (!QTest::qWaitFor([this] { return !server.received().empty(); }, 5000)) {
                          std::_Exit(3);
                      }
                      QTest::mouseClick(window.findChild<QPushButton*>("CancelButton"),
                                        Qt::LeftButton);
                  }),
        testing::ExitedWithCode(0), "");
}
