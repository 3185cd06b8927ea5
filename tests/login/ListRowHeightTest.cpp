// The rows of the window's two selection lists, opened, are tall enough for the fonts that draw
// their text, a fallback font for Chinese included, and no taller than two lines, whatever scripts
// the printer names are in. The test runs at two scale factors (QT_SCALE_FACTOR, set by CTest), in
// a light and a dark style.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGlyphRun>
#include <QPalette>
#include <QRawFont>
#include <QStyleFactory>
#include <QTextLayout>
#include <QtTest/QTest>
#include <cmath>

#include "login/LoginView.h"

namespace {

using Lines = std::vector<std::string>;

// The height of one line of the text as drawn in the font: the tallest of the fonts that draw its
// glyphs.
double lineHeightOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    double height = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont drawing = run.rawFont();
        height = std::max(height, drawing.ascent() + drawing.descent());
    }
    return height;
}

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, QColor(0xee, 0xee, 0xee));
    }
    return dark;
}

// Opens the list and checks each of its rows against the text it shows.
void expectRowsFitTheirText(QComboBox* box) {
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    for (int row = 0; row < box->count(); ++row) {
        const QModelIndex index = list->model()->index(row, box->modelColumn());
        const QString text = index.data(Qt::DisplayRole).toString();
        const double needed = lineHeightOf(text, list->font());
        SCOPED_TRACE(text.toStdString());
        EXPECT_GT(needed, 0);
        EXPECT_GE(list->visualRect(index).height(), std::ceil(needed));
        // Nor is a row as tall as two lines: the list shows as many rows as it can.
        EXPECT_LT(list->visualRect(index).height(), 2 * needed);
    }
    box->hidePopup();
}

}  // namespace

TEST(ListRows, FitLatinChineseAndMixedNamesInALightAndADarkStyle) {
    const struct {
        const char* style;
        bool dark;
    } looks[] = {{"Fusion", false}, {"Fusion", true}, {"Windows", false}};
    const Lines printerLists[] = {
        {"Lobby", "HP LaserJet M404", "Floor 2 Color"},
        {"一楼彩色打印机", "财务部", "二楼黑白打印机"},
        {"Lobby", "财务部 HP M404", "二楼黑白打印机", "Floor 2"},
    };
    const QPalette lightPalette = QApplication::palette();
    for (const auto& look : looks) {
        QApplication::setStyle(QStyleFactory::create(look.style));
        QApplication::setPalette(look.dark ? darkPalette() : lightPalette);
        for (const Lines& printers : printerLists) {
            SCOPED_TRACE(std::string(look.style) + (look.dark ? " dark, " : ", ") + printers[0]);
            LoginView view;
            Lines items{"刷卡输出"};
            items.insert(items.end(), printers.begin(), printers.end());
            view.controls().setItemsWithObjectValues(ListOutlet::SelectPrinter, items);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            expectRowsFitTheirText(view.findChild<QComboBox*>("SelectPrinter"));
            expectRowsFitTheirText(view.findChild<QComboBox*>("AuthModeSelect"));
        }
    }
    QApplication::setPalette(lightPalette);
}
