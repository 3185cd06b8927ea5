// Where the keyboard focus goes in the real window: ending the editing leaves it on the control the
// user pressed, it moves only into a control that can hold it, and the container never takes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "login/LoginView.h"

namespace {

// Each test gets a fresh LoginView, shown and made the active window. QApplication::focusWidget
// only reports focus inside the active window, so the checks below depend on this.
class Focus : public testing::Test {
protected:
    Focus() {
        view.show();
        QApplication::setActiveWindow(&view);
        // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot return from a constructor.
        // A window that never becomes active makes the later focus checks fail instead.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    // Looks up a child by object name. It returns null when the view has no child of that name.
    QWidget* widget(const char* name) const { return view.findChild<QWidget*>(name); }

    LoginView view;
};

}  // namespace

TEST_F(Focus, EndingTheEditingLeavesItOnThePressedControlAndABackgroundClickTakesNothing) {
    // Each control is first given the focus directly. Ending the editing with
    // makeFirstResponder(std::nullopt) must then leave the focus where it was. It must also
    // survive a click on the view itself.
    for (const char* pressed : {"UserName", "VerifyButton", "ConfirmButton"}) {
        SCOPED_TRACE(pressed);
        widget(pressed)->setFocus();
        view.controls().makeFirstResponder(std::nullopt);
        EXPECT_EQ(QApplication::focusWidget(), widget(pressed));
        // The point (2, 2) is in the view's own coordinates, near its top-left corner. The click
        // is sent to the view, not to a control.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(QApplication::focusWidget(), widget(pressed));
    }
    // Tab goes on from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("CancelButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), widget("ConfirmButton"));
}

TEST_F(Focus, MovesOnlyIntoAControlThatCanHoldIt) {
    // The focus starts on a button so the first move can be seen to land in the password field.
    widget("VerifyButton")->setFocus();
    view.controls().makeFirstResponder(TextOutlet::UserPassWord);
    EXPECT_EQ(QApplication::focusWidget(), widget("UserPassWord"));
    // A hidden field and a disabled field each refuse the focus. It stays in UserPassWord.
    view.controls().setHidden(TextOutlet::ServerIP, true);
    view.controls().makeFirstResponder(TextOutlet::ServerIP);
    EXPECT_EQ(QApplication::focusWidget(), widget("UserPassWord"));
    view.controls().setEnabled(TextOutlet::UserName, false);
    view.controls().makeFirstResponder(TextOutlet::UserName);
    EXPECT_EQ(QApplication::focusWidget(), widget("UserPassWord"));
}

TEST_F(Focus, AfterASavedLoginOnlyCancelIsUsableAndHasIt) {
    // Starting in a text field shows that disableInput moves the focus away from an input it
    // disables and onto CancelButton.
    widget("UserPassWord")->setFocus();
    view.controls().disableInput();
    EXPECT_EQ(QApplication::focusWidget(), widget("CancelButton"));
    for (const char* name : {"ServerIP", "AuthModeSelect", "UserName", "UserPassWord",
                             "SelectPrinter", "VerifyButton", "ConfirmButton"}) {
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(widget("CancelButton")->isEnabled());
}
