// The printer list of the real window: names from the server are shown safely, and the controller
// still reads and saves the exact names.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <QtTest/QTest>
#include <algorithm>

#include "login/LoginView.h"
#include "login/PrinterNames.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kLongName = "长名称打印机" + std::string(400, 'A');

QComboBox* printerBox(LoginView& view) {
    return view.findChild<QComboBox*>("SelectPrinter");
}

}  // namespace

TEST(PrinterNames, ControlsAndDirectionChangesAreShownAsSymbols) {
    const struct {
        const char16_t* name;
        const char16_t* shown;
    } cases[] = {
        {u"一楼彩色打印机 A-3", u"一楼彩色打印机 A-3"},
        {u"财务部\n人事部\r", u"财务部\u21B5人事部\u21B5"},
        {u"tab\there\u001Besc\u007F", u"tab\uFFFDhere\uFFFDesc\uFFFD"},
        {u"next\u0085line\u2028sep\u2029para", u"next\u21B5line\u21B5sep\u21B5para"},
        {u"Floor 2 \u202Egpj.exe", u"Floor 2 \uFFFDgpj.exe"},
        {u"\u202A\u202B\u202C\u202D", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {u"\u2066a\u2067b\u2068c\u2069", u"\uFFFDa\uFFFDb\uFFFDc\uFFFD"},
        {u"marks \u200E\u200F\u061C", u"marks \uFFFD\uFFFD\uFFFD"},
        // Right-to-left letters keep their own order; a character beyond 16 bits stays whole.
        {u"שלום 🖨", u"שלום 🖨"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(displayedPrinterName(name), QString::fromUtf16(c.shown));
    }
    EXPECT_EQ(displayedPrinterName(QString::fromStdString(std::string("a\0b", 3))),
              QString::fromUtf16(u"a\uFFFDb"));
}

TEST(PrinterListWindow, ShowsNamesSafelyButReadsAndChoosesTheExactNames) {
    LoginView view;
    LoginControls& controls = view.controls();
    const Lines names = {"刷卡输出", "财务部\n人事部", "Floor 2 \u202Egpj.exe", "<b>bold</b> &amp;",
                         kLongName};
    controls.setItemsWithObjectValues(ListOutlet::SelectPrinter, names);
    QComboBox* box = printerBox(view);
    ASSERT_EQ(box->count(), 5);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->itemText(1), QString::fromUtf16(u"财务部\u21B5人事部"));
    EXPECT_EQ(box->itemText(2), QString::fromUtf16(u"Floor 2 \uFFFDgpj.exe"));
    // A tooltip that looks like markup would be drawn as markup; the name is given as plain text.
    EXPECT_TRUE(box->itemData(3, Qt::ToolTipRole).toString().contains("&lt;b&gt;bold"));
    EXPECT_TRUE(box->itemData(4, Qt::ToolTipRole).toString().contains(QString(400, 'A')));

    EXPECT_EQ(controls.objectValues(ListOutlet::SelectPrinter), names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        controls.selectItemWithObjectValue(ListOutlet::SelectPrinter, name);
        EXPECT_EQ(controls.stringValue(ListOutlet::SelectPrinter), name);
        EXPECT_EQ(controls.objectValueOfSelectedItem(ListOutlet::SelectPrinter), name);
    }
    controls.selectItemWithObjectValue(ListOutlet::SelectPrinter, "not listed");
    EXPECT_EQ(controls.objectValueOfSelectedItem(ListOutlet::SelectPrinter), std::nullopt);
    EXPECT_EQ(controls.stringValue(ListOutlet::SelectPrinter), "");
}

TEST(PrinterListWindow, ManyAndLongNamesChangeNeitherTheBoxWidthNorTheListHeight) {
    LoginView view;
    LoginControls& controls = view.controls();
    QComboBox* box = printerBox(view);
    const QSize before = box->sizeHint();
    Lines names = {"刷卡输出", kLongName};
    for (int i = 0; i < 1000; ++i) {
        names.push_back("打印机 " + std::to_string(i));
    }
    controls.setItemsWithObjectValues(ListOutlet::SelectPrinter, names);
    controls.selectItemWithObjectValue(ListOutlet::SelectPrinter, kLongName);
    EXPECT_EQ(box->sizeHint(), before);
    // The closed box elides the long name; hovering it shows the whole name.
    view.show();
    const QPoint inside = box->rect().center();
    QHelpEvent hover(QEvent::ToolTip, inside, box->mapToGlobal(inside));
    QApplication::sendEvent(box, &hover);
    EXPECT_TRUE(QToolTip::text().contains(QString::fromStdString(kLongName)));
    QToolTip::hideText();
    // The open list shows a bounded number of rows and scrolls: the style must not open it as a
    // pop-up sized to every item, which ignores maxVisibleItems.
    EXPECT_LE(box->maxVisibleItems(), 20);
    QStyleOptionComboBox option;
    option.initFrom(box);
    EXPECT_EQ(box->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, box), 0);
}

TEST(PrinterListWindow, ASavedPrinterAddedAtStartIsChosenByItsExactName) {
    LoginView view;
    LoginControls& controls = view.controls();
    controls.addItemWithObjectValue(ListOutlet::SelectPrinter, "二楼\t黑白");
    controls.selectItemWithObjectValue(ListOutlet::SelectPrinter, "二楼\t黑白");
    EXPECT_EQ(controls.objectValues(ListOutlet::SelectPrinter), (Lines{"刷卡输出", "二楼\t黑白"}));
    EXPECT_EQ(controls.stringValue(ListOutlet::SelectPrinter), "二楼\t黑白");
    EXPECT_EQ(printerBox(view)->currentText(), QString::fromUtf16(u"二楼\uFFFD黑白"));
}

TEST(PrinterListWindow, LongNamesThatDifferAtTheEndAreToldApart) {
    LoginView view;
    const Lines names = {"刷卡输出", "财务部三楼东侧彩色激光多功能复印扫描一体机 C3001",
                         "财务部三楼东侧彩色激光多功能复印扫描一体机 C3002"};
    view.controls().setItemsWithObjectValues(ListOutlet::SelectPrinter, names);
    view.show();
    QComboBox* box = printerBox(view);
    box->showPopup();
    QAbstractItemView* rows = box->view();
    ASSERT_TRUE(QTest::qWaitFor([rows] { return rows->isVisible(); }));
    // The open list is as wide as the longest name, or as the screen.
    const int longest = rows->fontMetrics().horizontalAdvance(QString::fromStdString(names[2]));
    const int screenWidth = box->screen()->availableGeometry().width();
    EXPECT_GE(rows->viewport()->width(), std::min(longest, screenWidth - 40));
    // Each row is heard by its whole name.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
    ASSERT_NE(list, nullptr);
    QStringList heard;
    for (int i = 0; i < list->childCount(); ++i) {
        heard << list->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(heard, (QStringList{"刷卡输出", QString::fromStdString(names[1]),
                                  QString::fromStdString(names[2])}));
    box->hidePopup();
}
