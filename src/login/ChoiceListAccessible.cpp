#include "login/ChoiceListAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

// A selection list as screen readers see it: a combo box whose text is the chosen item, shown
// whole, with the open list as its one child.
class ChoiceListAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ChoiceListAccessible(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // On Linux a list is named by its choice; the caption that labels it is its label relation.
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name || which == QAccessible::Value) {
            return chosen();
        }
        return QAccessibleWidget::text(which);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = list()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (list()->view()->isVisible()) {
            list()->hidePopup();
        } else {
            list()->showPopup();
        }
    }

    // The text: the chosen item, read only, with no selection and the caret at its start.
    QString text(int start, int end) const override { return chosen().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(chosen().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    // One run of default attributes over the whole text: a run that ends where it starts makes
    // screen readers cut the text short.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
    QString chosen() const { return list()->currentText(); }
};

QAccessibleInterface* choiceListAccessible(const QString&, QObject* object) {
    auto* list = qobject_cast<QComboBox*>(object);
    return list ? new ChoiceListAccessible(list) : nullptr;
}

}  // namespace

void exposeListChoices() {
    static const bool installed = [] {
        QAccessible::installFactory(choiceListAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void announceChoice(QComboBox* list) {
    // A closed list changes its choice without moving the focus, and screen readers present a new
    // choice as a newly focused item: the chosen row is reported as focused, as an open list
    // reports its rows itself.
    if (!list->hasFocus() || list->view()->isVisible() || list->currentIndex() < 0) {
        return;
    }
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list->view());
    QAccessibleTableInterface* table = rows ? rows->tableInterface() : nullptr;
    QAccessibleInterface* row =
        table ? table->cellAt(list->currentIndex(), list->modelColumn()) : nullptr;
    if (row) {
        QAccessibleEvent focused(row, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}
