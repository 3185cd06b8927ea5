// What a screen reader is told about the window: each control by the caption a sighted user reads,
// the status line by its message, and no internal name anywhere.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QSet>

#include "login/LoginView.h"

namespace {

QAccessibleInterface* accessibleOf(const LoginView& view, const char* objectName) {
    auto* widget = view.findChild<QWidget*>(objectName);
    EXPECT_NE(widget, nullptr) << objectName;
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// The name of the caption that labels the control, or "" when none does.
QString labelOf(QAccessibleInterface* control) {
    const auto labels = control->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

void collectTexts(QAccessibleInterface* node, QStringList& texts) {
    texts << node->text(QAccessible::Name) << node->text(QAccessible::Description);
    for (int i = 0; i < node->childCount(); ++i) {
        collectTexts(node->child(i), texts);
    }
}

}  // namespace

TEST(LoginViewAccessibility, ControlsAreNamedByTheCaptionsPeopleRead) {
    LoginView view;
    // Qt on Linux names a selection list by its chosen item and tells its caption as its label.
    // The address field describes itself by its placeholder text.
    const struct {
        const char* objectName;
        QAccessible::Role role;
        const char* name;
        const char* label;
        const char* description;
    } cases[] = {
        {"ServerIPLabel", QAccessible::StaticText, "服务器地址：", "", ""},
        {"ServerIP", QAccessible::EditableText, "服务器地址：", "服务器地址：",
         "例如 192.0.2.10:8080"},
        {"AuthModeSelect", QAccessible::ComboBox, "用户名密码", "认证方式：", ""},
        {"authLabel", QAccessible::StaticText, "用户名：", "", ""},
        {"UserName", QAccessible::EditableText, "用户名：", "用户名：", ""},
        {"UserPassWord", QAccessible::EditableText, "密码：", "密码：", ""},
        {"SelectPrinter", QAccessible::ComboBox, "刷卡输出", "打印机：", ""},
        {"VerifyButton", QAccessible::Button, "验证", "", ""},
        {"ConfirmButton", QAccessible::Button, "确定", "", ""},
        {"CancelButton", QAccessible::Button, "取消", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objectName);
        QAccessibleInterface* control = accessibleOf(view, c.objectName);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), c.role);
        EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(control->text(QAccessible::Description), QString::fromUtf8(c.description));
        EXPECT_EQ(labelOf(control), QString::fromUtf8(c.label));
    }
}

TEST(LoginViewAccessibility, NoNameOrDescriptionIsAnInternalName) {
    LoginView view;
    view.controls().setStringValue(TextOutlet::AuthMessageDisplay, "请输入服务器地址");
    QSet<QString> internal{view.objectName()};
    for (const QObject* object : view.findChildren<QObject*>()) {
        internal << object->objectName();
    }
    internal.remove(QString());
    QStringList texts;
    collectTexts(QAccessible::queryAccessibleInterface(&view), texts);
    for (const QString& text : texts) {
        EXPECT_FALSE(internal.contains(text)) << text.toStdString();
    }
}

TEST(LoginViewAccessibility, TheUserFieldIsNamedByTheCaptionOfTheMode) {
    LoginView view;
    for (const char* caption : {"Mac地址：", "域名：", "IP地址：", "用户名："}) {
        view.controls().setStringValue(TextOutlet::authLabel, caption);
        EXPECT_EQ(accessibleOf(view, "UserName")->text(QAccessible::Name),
                  QString::fromUtf8(caption));
    }
}

TEST(LoginViewAccessibility, TheStatusLineIsANotificationNamedByItsMessage) {
    LoginView view;
    QAccessibleInterface* status = accessibleOf(view, "AuthMessageDisplay");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::Notification);
    for (const char* message : {"正在刷新打印机...", "打印机刷新成功"}) {
        view.controls().setStringValue(TextOutlet::AuthMessageDisplay, message);
        EXPECT_EQ(status->text(QAccessible::Name), QString::fromUtf8(message));
        EXPECT_EQ(status->text(QAccessible::Description), "");
    }
    EXPECT_EQ(view.findChild<QLabel*>("AuthMessageDisplay")->text(), "打印机刷新成功");
}
