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
    void launch() {
        delegate->setWindow(window.get());
        window->show();
        delegate->applicationDidFinishLaunching();
    }
    template <typename Widget>
    Widget* child(const char* name) const {
        return window->findChild<Widget*>(name);
    }

    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    std::unique_ptr<AppDelegate> delegate = std::make_unique<AppDelegate>();
};

}  // namespace

TEST_F(ViewOwnership, TheWindowMayGoBeforeTheDelegate) {
    launch();
    const UiViewController* controller = delegate->uiViewController();
    ASSERT_NE(controller->view(), nullptr);
    window.reset();
    EXPECT_EQ(controller->view(), nullptr);
    // A controller that owned the view would delete it a second time here.
    delegate.reset();
}

TEST_F(ViewOwnership, AWindowThatOutlivesTheDelegateCallsNothingAnyMore) {
    launch();
    const QPointer<QWidget> view = delegate->uiViewController()->view();
    delegate.reset();
    ASSERT_TRUE(view) << "the window owns the view";

    // A mode change, the buttons with no server address and a click on the background would each
    // change the window if they reached a controller.
    child<QComboBox>("AuthModeSelect")->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>("VerifyButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("ConfirmButton"), Qt::LeftButton);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(child<QLabel>("authLabel")->text(), "用户名：");
    EXPECT_TRUE(child<QLineEdit>("UserName")->isEnabled());
    EXPECT_TRUE(child<QLabel>("AuthMessageDisplay")->isHidden());
    EXPECT_EQ(child<QLabel>("AuthMessageDisplay")->text(), "");
    window.reset();
}

TEST_F(ViewOwnership, ATaskThatEndsAfterTheWindowHasGoneShowsNothing) {
    TestServer server;
    HeldReplies held;
    held.holdOn(server, R"({"code":"01","directDeviceList":[{"id":"P-1","name":"一楼"}]})");
    launch();
    UiViewController* controller = delegate->uiViewController();
    child<QLineEdit>("ServerIP")->setText(QString::fromStdString(server.address()));
    child<QLineEdit>("UserName")->setText("demo");
    child<QLineEdit>("UserPassWord")->setText("demo");
    QTest::mouseClick(child<QPushButton>("VerifyButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.received().empty(); }, 5000));

    window.reset();
    held.letGo();
    // The accepted reply's printers and message have no window to go to: the task just ends.
    EXPECT_TRUE(tasksEnded(*controller, 5000));
    EXPECT_EQ(controller->view(), nullptr);
    delegate.reset();
}
