// What a screen reader is told about the window: each control by the caption a sighted user reads,
// the status line by its message, and no internal name anywhere; a field that cannot be changed is
// still reached, read and seen.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>

#include "login/LoginView.h"

namespace {

// Looks the control up by object name among the window's descendants. A missing control records a
// failure that names it, without ending the test. It then returns null, so each caller can ASSERT
// before using the result.
QAccessibleInterface* accessibleOf(const LoginView& view, const char* objectName) {
    auto* widget = view.findChild<QWidget*>(objectName);
    EXPECT_NE(widget, nullptr) << objectName;
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// The name of the caption that labels the control, or "" when none does.
QString labelOf(QAccessibleInterface* control) {
    // Each relation pair holds the related interface first and the relation flags second, so
    // .first->text(Name) is the caption's own name. No Label relation gives an empty QString,
    // which equals the table's "" once passed through fromUtf8.
    const auto labels = control->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// Walks the tree depth-first, adding the Name and Description of this node and of every
// descendant. Empty texts are added too; the caller removes "" from the set it compares against.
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
        // objectName both finds the control and names the row in failure output. The label and
        // description columns use "" for none.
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
    // SCOPED_TRACE tags every failure with the row's object name. A missing control ends the whole
    // test at that row, because ASSERT_NE returns from the test body.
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
    // Gives the status line a message first, so its accessible name is a real text compared with
    // the internal names, not an empty one.
    view.controls().setStringValue(TextOutlet::AuthMessageDisplay, "请输入服务器地址");
    // Gathers the object names of the window and of every QObject below it, widgets or not.
    QSet<QString> internal{view.objectName()};
    for (const QObject* object : view.findChildren<QObject*>()) {
        internal << object->objectName();
    }
    // Drops the empty name. Otherwise every unnamed object would match every control whose Name or
    // Description is empty.
    internal.remove(QString());
    QStringList texts;
    collectTexts(QAccessible::queryAccessibleInterface(&view), texts);
    for (const QString& text : texts) {
        EXPECT_FALSE(internal.contains(text)) << text.toStdString();
    }
}

TEST(LoginViewAccessibility, TheUserFieldIsNamedByTheCaptionOfTheMode) {
    LoginView view;
    // Sets each caption in turn and reads UserName's name again after every change. A name fixed
    // when the window was built would pass only for the caption it was built with.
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
    // Checks that the caption drawn on screen agrees with the last message the accessible name
    // gave.
    EXPECT_EQ(view.findChild<QLabel*>("AuthMessageDisplay")->text(), "打印机刷新成功");
}

namespace {

// The WCAG contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each 0..1 channel is linearised, below 0.03928 by division and above it
    // by the 2.4 power curve. The three are then weighted so that green counts most.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    // Putting the lighter luminance on top keeps the ratio at 1 or more. Black on white gives (1 +
    // 0.05) / (0 + 0.05) = 21, the largest value; two equal colours give 1.
    return (lighter + 0.05) / (darker + 0.05);
}

// The contrast of a field's text as drawn: its background is the colour drawn most often inside
// it, its text the colour drawn farthest from that.
double drawnContrast(QWidget* field) {
    // Reads the field as rendered, so palette, style and read-only look all count, not the colours
    // that were requested.
    const QImage image = field->grab().toImage();
    QHash<QRgb, int> counts;
    // Leaves a 3-pixel margin on each side so frame pixels are not counted. A field 6 pixels wide
    // or less yields no counts at all.
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    // The most frequent colour becomes the background. With equal counts, whichever the hash
    // visits first wins.
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // Starts at 1, the ratio of the background with itself. A field drawn in a single colour
    // therefore returns 1 and fails the 4.5 bound.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        best = std::max(best, contrast(QColor(background), QColor(it.key())));
    }
    return best;
}

// A dark scheme: dark window colour, darker Base behind field text, light Text and WindowText.
// This checks that the read-only look stays legible when the user's palette is not the default
// one.
QPalette darkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    return dark;
}

}  // namespace

TEST(LoginViewAccessibility, AFieldThatCannotBeChangedIsReachedReadAndLegible) {
    // Each palette gets a fresh window, so nothing set by the first pass carries into the second.
    for (const QPalette& palette : {QApplication::palette(), darkPalette()}) {
        LoginView view;
        view.setPalette(palette);
        view.show();
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.controls().setStringValue(TextOutlet::UserName, "获取mac地址失败");
        view.controls().setEditable(TextOutlet::UserName, false);
        auto* user = view.findChild<QLineEdit*>("UserName");
        // 4.5 is the WCAG AA minimum contrast for normal-size text.
        EXPECT_GE(drawnContrast(user), 4.5);

        // Tab from the mode list must land on UserName. This shows the read-only field stays in
        // the focus chain.
        view.findChild<QWidget*>("AuthModeSelect")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), user) << "Tab reaches the field";
        // A typed character followed by Backspace would cancel out in an editable field too. Only
        // the text equalling the message proves that neither key changed it.
        QTest::keyClicks(user, "x");
        QTest::keyClick(user, Qt::Key_Backspace);
        EXPECT_EQ(user->text(), "获取mac地址失败") << "the field cannot be changed";

        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(user);
        // Read-only but not disabled: a screen reader must be told the field cannot be changed,
        // without it being reported as unavailable.
        EXPECT_TRUE(field->state().readOnly);
        EXPECT_FALSE(field->state().disabled);
        EXPECT_EQ(field->textInterface()->text(0, field->textInterface()->characterCount()),
                  "获取mac地址失败");
    }
}

TEST(LoginViewAccessibility, AFieldTellsOneAttributeRunOverItsWholeText) {
    LoginView view;
    view.controls().setStringValue(TextOutlet::UserName, "demo");
    view.controls().setStringValue(TextOutlet::ServerIP, "127.0.0.1:43031");
    view.controls().setStringValue(TextOutlet::UserPassWord, "Secret7");
    // A screen reader reads a text run by run: from each offset to the end of the run found there.
    const auto readRunByRun = [](QAccessibleTextInterface* text) {
        QString read;
        int offset = 0;
        while (offset < text->characterCount()) {
            int start = 0;
            int end = 0;
            // Only start and end are used. The attribute string itself is ignored.
            text->attributes(offset, &start, &end);
            read += text->text(std::max(start, offset), end);
            // Advancing by at least one keeps the loop finite even if a run ends at or before the
            // offset.
            offset = std::max(end, offset + 1);
        }
        return read;
    };
    const struct {
        const char* field;
        const char* read;
    } cases[] = {{"UserName", "demo"}, {"ServerIP", "127.0.0.1:43031"}, {"UserPassWord", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        QAccessibleInterface* field = accessibleOf(view, c.field);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(field->textInterface(), nullptr);
        EXPECT_EQ(readRunByRun(field->textInterface()), QString::fromUtf8(c.read));
    }
    // The password field tells its length, never its characters.
    QAccessibleInterface* password = accessibleOf(view, "UserPassWord");
    // Seven asterisks for the seven characters of "Secret7": the length is visible, the characters
    // are not.
    EXPECT_EQ(password->text(QAccessible::Value), "*******");
    EXPECT_EQ(password->textInterface()->characterCount(), 7);
    EXPECT_TRUE(password->state().passwordEdit);
}
