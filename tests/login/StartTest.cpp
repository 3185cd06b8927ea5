/*
 * Tests the login window's start-up and keyboard behaviour. Each test writes the fixture's
 * settings file when it needs one, then builds a UiViewController on the fixture's controls or on
 * a LoginView, or builds the real window through AppDelegate. It reads back the fields, the lists,
 * the log and the stored settings. The keyboard test needs no fixture: it watches the view's
 * signals through ActionSpy. The long-values test has the controller confirm against a local
 * RawServer and checks what is written back.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest/QTest>

#include "LoginTestFixture.h"
#include "app/AppDelegate.h"
#include "login/LoginView.h"
#include "login/UiViewController.h"
#include "support/RawServer.h"

namespace {

using Lines = std::vector<std::string>;

// Saved settings under the "vantorix" key. The tests expect the controller to give the PassWord
// entry back as the plain 打印123, not as the stored text.
const nlohmann::json kSaved = {{"vantorix",
                                {{"ServerIp", "192.0.2.10"},
                                 {"UserName", "张三"},
                                 {"PassWord", "b0aab80f73982d5b40575018314d03c5"},
                                 {"AuthMode", "用户名密码"},
                                 {"select_printer_name", "财务部打印机"}}}};

class Start : public LoginTest {};

}  // namespace

// After test(), the user name comes back as saved, while the password comes back as its plain
// form.
TEST_F(Start, KeepsTheLoadedCredentials) {
    writeSettings(kSaved);
    UiViewController controller(controls, services());
    controller.test();
    EXPECT_EQ(controller.user_name(), "张三");
    EXPECT_EQ(controller.pass_word(), "打印123");
}

// With no settings file, both text values stay empty and both lists start on their first entry,
// index 0.
TEST_F(Start, WithoutASettingsFileKeepsTheEmptyFields) {
    UiViewController controller(controls, services());
    controller.test();
    EXPECT_EQ(controller.user_name(), "");
    EXPECT_EQ(controller.pass_word(), "");
    EXPECT_EQ(controls[ListOutlet::AuthModeSelect].selected, 0);
    EXPECT_EQ(controls[ListOutlet::SelectPrinter].selected, 0);
}

TEST_F(Start, TheRealWindowShowsTheSavedSettings) {
    writeSettings(kSaved);
    QMainWindow window;
    AppDelegate delegate(services());
    launchWindow(delegate, window);

    // The first four log lines must be the three launch steps followed by GetLocaldata, so the
    // settings are loaded after those steps have run.
    const Lines lines = log.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
              (Lines{"applicationDidFinishLaunching1", "applicationDidFinishLaunching2",
                     "applicationDidFinishLaunching3", "GetLocaldata"}));
    EXPECT_EQ(child<QLineEdit>(window, "ServerIP")->text(), "192.0.2.10");
    EXPECT_EQ(child<QLineEdit>(window, "UserName")->text(), "张三");
    EXPECT_EQ(child<QLineEdit>(window, "UserPassWord")->text(), "打印123");
    EXPECT_EQ(child<QLineEdit>(window, "UserPassWord")->echoMode(), QLineEdit::Password);
    auto* printers = child<QComboBox>(window, "SelectPrinter");
    // The printer list holds two entries and starts on the saved printer; neither combo box is
    // editable, so the user can only pick listed values.
    EXPECT_EQ(printers->count(), 2);
    EXPECT_EQ(printers->currentText(), "财务部打印机");
    EXPECT_FALSE(printers->isEditable());
    auto* modes = child<QComboBox>(window, "AuthModeSelect");
    EXPECT_FALSE(modes->isEditable());
    EXPECT_EQ(modes->currentText(), "用户名密码");
    EXPECT_EQ(delegate.uiViewController()->user_name(), "张三");
    EXPECT_EQ(delegate.uiViewController()->pass_word(), "打印123");
}

// The mode list must equal the captions of loginModes() one for one, in the same order, with
// nothing added or repeated.
TEST_F(Start, TheRealWindowListsEveryLoginModeOnceInTheTablesOrder) {
    QMainWindow window;
    AppDelegate delegate(services());
    launchWindow(delegate, window);
    Lines listed;
    auto* modes = child<QComboBox>(window, "AuthModeSelect");
    for (int row = 0; row < modes->count(); ++row) {
        listed.push_back(modes->itemText(row).toStdString());
    }
    Lines declared;
    for (const LoginMode& mode : loginModes()) {
        declared.emplace_back(mode.caption);
    }
    EXPECT_EQ(listed, declared);
}

// The MAC comes from the fixture's identity, not from the settings. This test drives setWindow and
// applicationDidFinishLaunching directly instead of launchWindow.
TEST_F(Start, TheSavedModeStartsTheWindowInThatModesState) {
    identity->mac = "00:0A:FF:10:3C:07";
    nlohmann::json saved = kSaved;
    saved["vantorix"]["AuthMode"] = "Mac地址";
    writeSettings(saved);
    QMainWindow window;
    AppDelegate delegate(services());
    delegate.setWindow(&window);
    delegate.applicationDidFinishLaunching();

    // In Mac mode the caption changes and the user name field shows the MAC read-only. The
    // password field is disabled, and the controller reports the MAC as its user name instead of
    // the saved 张三.
    EXPECT_EQ(child<QLabel>(window, "authLabel")->text(), "Mac地址：");
    auto* user = child<QLineEdit>(window, "UserName");
    EXPECT_EQ(user->text(), "00:0A:FF:10:3C:07");
    EXPECT_TRUE(user->isReadOnly());
    EXPECT_FALSE(child<QLineEdit>(window, "UserPassWord")->isEnabled());
    EXPECT_EQ(delegate.uiViewController()->user_name(), "00:0A:FF:10:3C:07");
}

// ServerIP_Mode "3" hides both the field and its caption, but the loaded address still goes into
// the hidden field.
TEST_F(Start, HiddenServerModeHidesTheFieldAndItsCaption) {
    writeSettings({{"vantorix", {{"ServerIP_Mode", "3"}, {"ServerIp", "192.0.2.10"}}}});
    QMainWindow window;
    AppDelegate delegate(services());
    launchWindow(delegate, window);
    EXPECT_FALSE(child<QLineEdit>(window, "ServerIP")->isVisible());
    EXPECT_FALSE(child<QLabel>(window, "ServerIPLabel")->isVisible());
    EXPECT_EQ(child<QLineEdit>(window, "ServerIP")->text(), "192.0.2.10");
}

TEST_F(Start, TheRealWindowGivesBackLongStoredValuesUnchanged) {
    // Longer than the 32,767 characters a Qt text field holds unless told otherwise.
    const std::string longName(40000, 'a');
    const std::string longPrinter(40000, 'p');
    // Answers every connection with a fixed 200 reply. The reply accepts the login with an empty
    // printer list, and its Content-Length is the body's size.
    RawServer server([](RawServer::Connection& connection) {
        const std::string body = R"({"code":"01","directDeviceList":[]})";
        connection.send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    });
    nlohmann::json saved = kSaved;
    saved["vantorix"]["ServerIp"] = server.address();
    saved["vantorix"]["UserName"] = longName;
    saved["vantorix"]["select_printer_name"] = longPrinter;
    writeSettings(saved);

    LoginView view;
    UiViewController controller(view, services());
    // The exit handler is replaced by one that does nothing, so the exit that follows a successful
    // confirm cannot end the test process.
    controller.setExitHandlerForTesting([](int) {});
    controller.test();
    controller.ConfirmButton();
    // The confirm runs as a task; the test waits up to 20 seconds for it to end before reading the
    // message and the file.
    ASSERT_TRUE(tasksEnded(controller, 20000));
    EXPECT_EQ(view.controls().stringValue(TextOutlet::AuthMessageDisplay), "登录成功");
    const auto stored = savedSettings();
    ASSERT_TRUE(stored);
    // Both 40,000-character values must be stored whole. The password must be stored exactly as it
    // was loaded.
    EXPECT_EQ(stored->at("UserName"), longName);
    EXPECT_EQ(stored->at("select_printer_name"), longPrinter);
    EXPECT_EQ(stored->at("PassWord"), kSaved["vantorix"]["PassWord"]);
}

namespace {

// The view's signals, in the order they came.
struct ActionSpy {
    // note turns an action name into a slot that appends that name, so the order of the list is
    // the order in which the signals fired.
    explicit ActionSpy(LoginView& view) {
        const auto note = [this](const char* action) {
            return [this, action] { actions.push_back(action); };
        };
        QObject::connect(&view, &LoginView::verifyPressed, note("VerifyAuth"));
        QObject::connect(&view, &LoginView::confirmPressed, note("ConfirmButton"));
        QObject::connect(&view, &LoginView::cancelPressed, note("VerifyCancel"));
        QObject::connect(&view, &LoginView::backgroundClicked, note("mouseUp"));
    }
    Lines actions;
};

}  // namespace

// Focus starts on ServerIP, and each Tab moves through the eight controls in the listed order.
TEST(LoginViewKeyboard, TabOrderAndKeysAreThoseUsersExpect) {
    LoginView view;
    ActionSpy spy(view);
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    const Lines order = {"ServerIP",      "AuthModeSelect", "UserName",      "UserPassWord",
                         "SelectPrinter", "VerifyButton",   "ConfirmButton", "CancelButton"};
    EXPECT_EQ(QApplication::focusWidget(), view.findChild<QWidget*>("ServerIP"));
    for (size_t i = 0; i < order.size(); ++i) {
        auto* widget = view.findChild<QWidget*>(QString::fromStdString(order[i]));
        ASSERT_NE(widget, nullptr) << order[i];
        EXPECT_EQ(QApplication::focusWidget(), widget) << "tab stop " << i;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    // Return in the password field and Enter in the server field each count as Confirm. Escape
    // counts as Cancel.
    QTest::keyClick(view.findChild<QLineEdit*>("UserPassWord"), Qt::Key_Return);
    QTest::keyClick(view.findChild<QLineEdit*>("ServerIP"), Qt::Key_Enter);
    QTest::keyClick(view.findChild<QLineEdit*>("UserName"), Qt::Key_Escape);
    QTest::mouseClick(view.findChild<QPushButton*>("VerifyButton"), Qt::LeftButton);
    // A click at (2, 2) is expected to land on the background rather than on a control, so it
    // counts as mouseUp.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(spy.actions,
              (Lines{"ConfirmButton", "ConfirmButton", "VerifyCancel", "VerifyAuth", "mouseUp"}));
}
