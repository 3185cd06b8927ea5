// What the window tells screen readers while it is used: every accessibility event is recorded
// where the platform bridge would receive it. A typed password never travels in an event.
#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>
#include <vector>

#include "login/LoginView.h"

// Readable failures.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// One event as a screen reader would receive it: its kind, the object it concerns and the texts it
// carries.
struct Recorded {
    QAccessible::Event type;
    QObject* object;
    QStringList texts;
};

std::vector<Recorded> recorded;

void record(QAccessibleEvent* event) {
    Recorded entry{event->type(), event->object(), {}};
    switch (event->type()) {
        case QAccessible::TextInserted:
            entry.texts << static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
            break;
        case QAccessible::TextRemoved:
            entry.texts << static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
            break;
        case QAccessible::TextUpdated: {
            const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            entry.texts << update->textRemoved() << update->textInserted();
            break;
        }
        case QAccessible::ValueChanged:
            entry.texts << static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
            break;
        default:
            break;
    }
    if (QAccessibleInterface* iface = event->accessibleInterface()) {
        entry.texts << iface->text(QAccessible::Name) << iface->text(QAccessible::Value)
                    << iface->text(QAccessible::Description);
        if (QAccessibleTextInterface* text = iface->textInterface()) {
            entry.texts << text->text(0, text->characterCount());
        }
    }
    recorded.push_back(std::move(entry));
}

// The recorder stands where the platform bridge stands: it is installed before the first window,
// so that whatever the window installs on top of it hands events on to it. Qt sends events only
// while a screen reader is said to listen, which only the platform's side can say.
class AccessibilityEvents : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool installed = [] {
            QAccessible::installUpdateHandler(&record);
            QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
            return true;
        }();
        Q_UNUSED(installed);
    }

    AccessibilityEvents() {
        view.show();
        QApplication::setActiveWindow(&view);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        recorded.clear();
    }

    template <typename Widget = QWidget>
    Widget* widget(const char* name) const {
        return view.findChild<Widget*>(name);
    }

    std::vector<Recorded> eventsOf(QObject* object) const {
        std::vector<Recorded> found;
        for (const Recorded& event : recorded) {
            if (event.object == object) {
                found.push_back(event);
            }
        }
        return found;
    }

    LoginView view;
};

}  // namespace

TEST_F(AccessibilityEvents, NoEventCarriesATypedPasswordCharacter) {
    auto* password = widget<QLineEdit>("UserPassWord");
    password->setFocus();
    // Typed, corrected, replaced whole, undone, and set by the window itself.
    QTest::keyClicks(password, "Secret7");
    QTest::keyClick(password, Qt::Key_Backspace);
    QTest::keyClick(password, Qt::Key_Left);
    QTest::keyClick(password, Qt::Key_Delete);
    QTest::keyClick(password, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(password, "Qx");
    QTest::keyClick(password, Qt::Key_Z, Qt::ControlModifier);
    view.controls().setStringValue(TextOutlet::UserPassWord, "Secret7");
    view.controls().setStringValue(TextOutlet::UserPassWord, "");

    const auto events = eventsOf(password);
    int textEvents = 0;
    for (const Recorded& event : events) {
        for (const QString& text : event.texts) {
            for (const QChar c : QStringLiteral("Secret7Qx")) {
                EXPECT_FALSE(text.contains(c))
                    << "event " << event.type << " carries '" << text.toStdString() << "'";
            }
        }
        if (event.type == QAccessible::TextInserted || event.type == QAccessible::TextRemoved ||
            event.type == QAccessible::TextUpdated) {
            ++textEvents;
            EXPECT_TRUE(event.texts.first().contains('*') || event.texts.last().contains('*'));
        }
    }
    // Each change was still reported, masked.
    EXPECT_GE(textEvents, 7);
}

TEST_F(AccessibilityEvents, OtherFieldsReportTheirTextAsTyped) {
    auto* user = widget<QLineEdit>("UserName");
    user->setFocus();
    QTest::keyClicks(user, "demo");
    QStringList inserted;
    for (const Recorded& event : eventsOf(user)) {
        if (event.type == QAccessible::TextInserted) {
            inserted << event.texts.first();
        }
    }
    EXPECT_EQ(inserted, (QStringList{"d", "e", "m", "o"}));
}

namespace {

// The text a screen reader reads from a list: its text interface, which Qt 6.4 lists lack.
QString textOf(QWidget* list) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QStringLiteral("(no text)");
}

// The names of the objects reported as focused, in order.
QStringList focusedNames() {
    QStringList names;
    for (const Recorded& event : recorded) {
        if (event.type == QAccessible::Focus) {
            names << event.texts.value(0);
        }
    }
    return names;
}

}  // namespace

TEST_F(AccessibilityEvents, EachListTellsItsChoiceOnFocusAndEachChangeCarriesTheNewItem) {
    view.controls().setItemsWithObjectValues(
        ListOutlet::SelectPrinter,
        {"刷卡输出", "财务部彩色激光复印扫描机 C3001", "财务部彩色激光复印扫描机 C3002"});
    const struct {
        const char* list;
        QStringList following;  // the items after the first, in order
    } cases[] = {
        {"AuthModeSelect", {"域名", "Mac地址", "IP地址"}},
        {"SelectPrinter", {"财务部彩色激光复印扫描机 C3001", "财务部彩色激光复印扫描机 C3002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        auto* list = widget<QComboBox>(c.list);
        const QString first = list->itemText(0);
        list->setFocus();
        EXPECT_EQ(textOf(list), first);
        for (const QString& item : c.following) {
            recorded.clear();
            QTest::keyClick(list, Qt::Key_Down);
            EXPECT_EQ(focusedNames(), QStringList{item});
            EXPECT_EQ(textOf(list), item);
        }
        recorded.clear();
        QTest::keyClick(list, Qt::Key_Home);
        EXPECT_EQ(focusedNames(), QStringList{first});
        EXPECT_EQ(textOf(list), first);
    }
}

TEST_F(AccessibilityEvents, AChoiceFromTheOpenListIsToldWhenTheListCloses) {
    auto* list = widget<QComboBox>("AuthModeSelect");
    list->setFocus();
    list->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->view()->isVisible(); }));
    recorded.clear();
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->view()->isVisible(); }));
    // The open list reports the rows passed; once closed, the list has the focus again and reads
    // as the item chosen.
    const QStringList focused = focusedNames();
    ASSERT_FALSE(focused.isEmpty());
    EXPECT_TRUE(focused.contains("域名"));
    EXPECT_EQ(focused.last(), "Mac地址");
    EXPECT_EQ(textOf(list), "Mac地址");
}

TEST_F(AccessibilityEvents, AChoiceTheWindowMakesMovesNoScreenReaderFocus) {
    widget("ServerIP")->setFocus();
    recorded.clear();
    view.controls().selectItemWithObjectValue(ListOutlet::AuthModeSelect, "IP地址");
    EXPECT_EQ(focusedNames(), QStringList{});
    EXPECT_EQ(textOf(widget("AuthModeSelect")), "IP地址");
}
