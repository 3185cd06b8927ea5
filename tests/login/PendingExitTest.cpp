#include <QtTest/QTest>

#include "LoginTestFixture.h"
#include "login/UiViewController.h"

TEST_F(LoginTest, AControllerGoneBeforeTheDelayedExitTakesTheExitWithIt) {
    std::vector<int> exits;
    auto controller = std::make_unique<UiViewController>(controls);
    controller->setExitHandlerForTesting([&exits](int status) { exits.push_back(status); });
    // Without a mode, Confirm saves and schedules the exit without asking a server.
    controls[Outlet::AuthModeSelect].selected = -1;
    controls[Outlet::ServerIP].text = "192.0.2.10";
    controller->ConfirmButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->activeTasksForTesting() == 0; }, 20000));
    ASSERT_EQ(controls[Outlet::AuthMessageDisplay].text, "登录成功");
    controller.reset();
    // Past the exit's delay: a timer left behind would call into the destroyed controller here.
    QTest::qWait(3500);
    EXPECT_TRUE(exits.empty());
}
