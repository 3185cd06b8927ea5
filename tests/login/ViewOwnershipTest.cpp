// The window owns the login view and the controller only refers to it, so the window and the
// application delegate may go in either order, and a task may end after the window has gone.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest/QTest>

#include "HeldReplies.h"
#include "LoginTestFixture.h"
#include "app/AppDelegate.h"
#include "login/LoginView.h"
#include "login/UiViewController.h"

namespace {

class ViewOwnership : public LoginTest {
protected:
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    std::unique_ptr<AppDelegate> delegate = std::make_unique<AppDelegate>(services());
};

}  // namespace

TEST_F(ViewOwnership, TheWindowMayGoBeforeTheDelegate) {
    launchWindow(*delegate, *window);
    const UiViewController* controller = delegate->uiViewController();
    ASSERT_NE(controller->loginView(), nullptr);
    window.reset();
    EXPECT_EQ(controller->loginView(), nullptr);
    // A controller that owned the view would delete it a second time here.
    delegate.reset();
}

TEST_F(ViewOwnership, AWindowThatOutlivesTheDelegateCallsNothingAnyMore) {
    launchWindow(*delegate, *window);
    const QPointer<QWidget> view = delegate->uiViewController()->loginView();
    delegate.reset();
    ASSERT_TRUE(view) << "the window owns the view";

    // A mode change, the buttons with no server address and a click on the background would each
    // change the window if they reached a controller.
    child<QComboBox>(*window, "AuthModeSelect")->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>(*window, "VerifyButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(*window, "ConfirmButton"), Qt::LeftButton);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(child<QLabel>(*window, "authLabel")->text(), "用户名：");
    EXPECT_FALSE(child<QLineEdit>(*window, "UserName")->isReadOnly());
    EXPECT_TRUE(child<QLabel>(*window, "AuthMessageDisplay")->isHidden());
    EXPECT_EQ(child<QLabel>(*window, "AuthMessageDisplay")->text(), "");
    window.reset();
}

TEST_F(ViewOwnership, ATaskThatEndsAfterTheWindowHasGoneShowsNothing) {
    TestServer server;
    HeldReplies held;
    held.holdOn(server, R"({"code":"01","directDeviceList":[{"id":"P-1","name":"一楼"}]})");
    launchWindow(*delegate, *window);
    UiViewController* controller = delegate->uiViewController();
    fillLogin(*window, server.address());
    QTest::mouseClick(child<QPushButton>(*window, "VerifyButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.received().empty(); }, 5000));

    window.reset();
    held.letGo();
    // The accepted reply's printers and message have no window to go to: the task just ends.
    EXPECT_TRUE(tasksEnded(*controller, 5000));
    EXPECT_EQ(controller->loginView(), nullptr);
    delegate.reset();
}
