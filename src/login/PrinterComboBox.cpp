#include "login/PrinterComboBox.h"

#include <QHelpEvent>
#include <QItemDelegate>
#include <QListView>
#include <QProxyStyle>
#include <QScreen>
#include <QStylePainter>
#include <QTextLayout>
#include <QToolTip>
#include <QtMath>
#include <algorithm>

#include "login/AuthModes.h"
#include "login/PrinterListModel.h"

namespace {

constexpr int kVisibleRows = 12;
constexpr int kMinimumVisibleCharacters = 16;

// Styles that open a selection list as a pop-up over the current item size it to hold every item,
// ignoring maxVisibleItems; this list drops down and scrolls instead.
class DropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The rows of the list all take the height of one row, so that a long list stays fast; Qt takes it
// from the last row. A name of one script alone gives a row too low for the glyphs of another
// script, whose font is taller: every row is made as tall as a line that holds both.
class PrinterRowDelegate : public QItemDelegate {
public:
    using QItemDelegate::QItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QItemDelegate::sizeHint(option, index);
        QTextLayout bothScripts(QString::fromUtf8(kCardSwipeEntry) + QStringLiteral(" Ag"),
                                option.font);
        bothScripts.beginLayout();
        bothScripts.createLine();
        bothScripts.endLayout();
        size.setHeight(std::max(size.height(), qCeil(bothScripts.boundingRect().height())));
        return size;
    }
};

}  // namespace

PrinterComboBox::PrinterComboBox(QWidget* parent)
    : QComboBox(parent), printers_(new PrinterListModel(this)) {
    auto* style = new DropDownListStyle;
    style->setParent(this);
    setStyle(style);
    setModel(printers_);
    setMaxVisibleItems(kVisibleRows);
    // The box's width comes from the window, never from the longest name.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kMinimumVisibleCharacters);
    setItemDelegate(new PrinterRowDelegate(this));
    if (auto* list = qobject_cast<QListView*>(view())) {
        list->setUniformItemSizes(true);
        list->setTextElideMode(Qt::ElideMiddle);
    }
}

void PrinterComboBox::setNames(QStringList names) {
    printers_->setNames(std::move(names));
}

void PrinterComboBox::appendName(const QString& name) {
    printers_->append(name);
}

const QStringList& PrinterComboBox::names() const {
    return printers_->names();
}

std::optional<QString> PrinterComboBox::chosenName() const {
    if (currentIndex() < 0) {
        return std::nullopt;
    }
    return printers_->name(currentIndex());
}

void PrinterComboBox::chooseName(const QString& name) {
    setCurrentIndex(printers_->rowOf(name));
}

void PrinterComboBox::showPopup() {
    // The rows need the widest name, their margins and the scroll bar; the screen bounds them.
    QAbstractItemView* rows = view();
    const QFontMetrics metrics(rows->font());
    int widest = 0;
    for (int row = 0; row < count(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(itemText(row)));
    }
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, rows) +
                             rows->frameWidth() + metrics.averageCharWidth()) +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rows);
    const int screenWidth = screen() ? screen()->availableGeometry().width() : widest + margins;
    rows->setMinimumWidth(std::min(widest + margins, screenWidth));
    QComboBox::showPopup();
}

bool PrinterComboBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString whole =
            currentIndex() < 0 ? QString() : itemData(currentIndex(), Qt::ToolTipRole).toString();
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), whole, this);
        return true;
    }
    return QComboBox::event(event);
}

void PrinterComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText =
        option.fontMetrics.elidedText(option.currentText, Qt::ElideMiddle, field.width() - 2);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
