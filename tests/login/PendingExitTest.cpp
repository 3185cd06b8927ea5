#include <QCoreApplication>
#include <QtTest/QTest>
#include <thread>

#include "LoginTestFixture.h"
#include "login/UiViewController.h"

TEST_F(LoginTest, AControllerGoneBeforeTheDelayedExitTakesTheExitWithIt) {
    std::vector<int> exits;
    auto controller = std::make_unique<UiViewController>(controls, services());
    controller->setExitHandlerForTesting([&exits](int status) { exits.push_back(status); });
    controller->setExitDelayForTesting(kTestExitDelay);
    // Without a mode, Confirm saves and schedules the exit without asking a server.
    controls[ListOutlet::AuthModeSelect].selected = -1;
    controls[TextOutlet::ServerIP].text = "192.0.2.10";
    controller->ConfirmButton();
    // Events are handled but no timer fires, so the exit is still pending when the controller goes.
    // The pause between turns leaves the task's thread the processor.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!controller->tasks().settled() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(controls[TextOutlet::AuthMessageDisplay].text, "登录成功");
    controller.reset();
    // Past the exit's delay: a timer left behind would call into the destroyed controller here.
    passTimersOf(kTestExitDelay);
    EXPECT_TRUE(exits.empty());
}
