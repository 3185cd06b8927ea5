// The window on a 1366 by 768 screen at twice the scale and with fonts at 192 dpi, where it does
// not fit whole: it stays within the screen, and Tab brings every control into sight.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QtTest/QTest>
#include <cstdlib>

#include "LoginTestFixture.h"

namespace {

class SmallScreen : public LoginTest {};

}  // namespace

TEST_F(SmallScreen, TheWindowFitsAndTabBringsEveryControlIntoSight) {
    QMainWindow window;
    AppDelegate delegate(services());
    launchWindow(delegate, window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QSize screen = window.screen()->availableGeometry().size();
    auto* view = window.findChild<QWidget*>("LoginView");
    ASSERT_NE(view, nullptr);
    // The case this test is about: the view alone would not fit.
    ASSERT_TRUE(view->minimumSizeHint().height() > screen.height() ||
                view->minimumSizeHint().width() > screen.width());
    EXPECT_LE(window.width(), screen.width());
    EXPECT_LE(window.height(), screen.height());

    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList reached;
    for (int i = 0; i < 8; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        reached << focused->objectName();
        // Where its text begins, at mid height.
        const QPoint start = focused->mapTo(&window, QPoint(4, focused->height() / 2));
        EXPECT_TRUE(window.rect().contains(start)) << focused->objectName().toStdString();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(reached,
              (QStringList{"ServerIP", "AuthModeSelect", "UserName", "UserPassWord",
                           "SelectPrinter", "VerifyButton", "ConfirmButton", "CancelButton"}));
}

int main(int argc, char** argv) {
    // Qt reads the screen, the scale and the font resolution once, as it starts.
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" VANTORIX_FIXTURES "/screen-1366x768.json", 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    setenv("QT_FONT_DPI", "192", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
