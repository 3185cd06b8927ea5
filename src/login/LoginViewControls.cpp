/*
 * Carries out the login window's control operations on the widgets of the laid-out view.
 * textControl, list and control map each outlet to its widget, and each operation then branches on
 * the kind of widget: line edits, captions, the status line and the printer list each take their
 * own path, while the authentication list is driven as a plain combo box. The view's widgets are
 * held by reference, not owned, so they must outlive these controls. Delegate connections are
 * stored per list, so that a new delegate replaces the old one, and they are cut on destruction;
 * the composition watch decides whether ending editing needs the input method.
 */
#include "login/LoginViewControls.h"

#include <QAccessible>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "login/PrinterComboBox.h"
#include "ui_LoginView.h"

namespace {

// QString::fromStdString and toStdString both use UTF-8, so names pass through the controls
// unchanged.
QString toQt(const std::string& text) {
    return QString::fromStdString(text);
}

// Reserving the final size up front means the list grows with a single allocation.
QStringList toQt(const std::vector<std::string>& texts) {
    QStringList converted;
    converted.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts) {
        converted.push_back(toQt(text));
    }
    return converted;
}

std::vector<std::string> fromQt(const QStringList& texts) {
    std::vector<std::string> converted;
    converted.reserve(static_cast<size_t>(texts.size()));
    for (const QString& text : texts) {
        converted.push_back(text.toStdString());
    }
    return converted;
}

}  // namespace

// The composition watch installs its event filter on the three editable fields here, so it tracks
// compositions from the first keystroke.
LoginViewControls::LoginViewControls(const Ui::LoginView& ui)
    : ui_(ui), compositions_{ui.ServerIP, ui.UserName, ui.UserPassWord} {}

// Disconnecting a connection that Qt has already cut, or one never made, does nothing, so every
// entry can be passed.
LoginViewControls::~LoginViewControls() {
    for (const QMetaObject::Connection& connection : delegateConnections_) {
        QObject::disconnect(connection);
    }
}

// Each enumerator returns its widget; the trailing nullptr is reached only by a value outside the
// enumeration.
QWidget* LoginViewControls::textControl(TextOutlet outlet) const {
    switch (outlet) {
        case TextOutlet::ServerIPLabel:
            return ui_.ServerIPLabel;
        case TextOutlet::ServerIP:
            return ui_.ServerIP;
        case TextOutlet::UserName:
            return ui_.UserName;
        case TextOutlet::UserPassWord:
            return ui_.UserPassWord;
        case TextOutlet::AuthMessageDisplay:
            return ui_.AuthMessageDisplay;
        case TextOutlet::authLabel:
            return ui_.authLabel;
    }
    return nullptr;
}

QComboBox* LoginViewControls::list(ListOutlet outlet) const {
    switch (outlet) {
        case ListOutlet::AuthModeSelect:
            return ui_.AuthModeSelect;
        case ListOutlet::SelectPrinter:
            return ui_.SelectPrinter;
    }
    return nullptr;
}

// std::visit picks the overload for the variant's active kind, so an Outlet made from either
// enumeration reaches the matching lookup.
QWidget* LoginViewControls::control(Outlet outlet) const {
    struct Visitor {
        const LoginViewControls& controls;
        QWidget* operator()(TextOutlet text) const { return controls.textControl(text); }
        QWidget* operator()(ListOutlet list) const { return controls.list(list); }
    };
    return std::visit(Visitor{*this}, outlet.kind);
}

// A text outlet that is not a line edit is read as a label, which covers the captions and the
// status line.
std::string LoginViewControls::stringValue(TextOutlet outlet) {
    QWidget* widget = textControl(outlet);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        return field->text().toStdString();
    }
    return qobject_cast<QLabel*>(widget)->text().toStdString();
}

void LoginViewControls::setStringValue(TextOutlet outlet, const std::string& text) {
    QWidget* widget = textControl(outlet);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->setText(toQt(text));
        return;
    }
    // The status line is checked before the general label case because it shows text through
    // showMessage rather than setText.
    if (outlet == TextOutlet::AuthMessageDisplay) {
        ui_.AuthMessageDisplay->showMessage(toQt(text));
        return;
    }
    auto* label = qobject_cast<QLabel*>(widget);
    label->setText(toQt(text));
    // A field is named by its caption: a new caption renames it for screen readers.
    if (QWidget* field = label->buddy()) {
        QAccessibleEvent renamed(field, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void LoginViewControls::setEnabled(Outlet outlet, bool enabled) {
    control(outlet)->setEnabled(enabled);
}

// Captions and the status line are not line edits and are passed over, since they have no
// read-only state.
void LoginViewControls::setEditable(TextOutlet outlet, bool editable) {
    if (auto* field = qobject_cast<QLineEdit*>(textControl(outlet))) {
        field->setReadOnly(!editable);
    }
}

void LoginViewControls::setHidden(Outlet outlet, bool hidden) {
    control(outlet)->setHidden(hidden);
}

// An unchosen list reads as an empty text.
std::string LoginViewControls::stringValue(ListOutlet outlet) {
    return objectValueOfSelectedItem(outlet).value_or("");
}

void LoginViewControls::selectItemAtIndex(ListOutlet outlet, int index) {
    list(outlet)->setCurrentIndex(index);
}

void LoginViewControls::setDelegate(ListOutlet outlet, QObject* delegate,
                                    std::function<void()> selectionDidChange) {
    // The enumeration's value is the index (AuthModeSelect 0, SelectPrinter 1), matching the
    // two-entry array. The old connection is cut first, so each list has at most one delegate
    // connected.
    QMetaObject::Connection& connection = delegateConnections_.at(static_cast<size_t>(outlet));
    QObject::disconnect(connection);
    if (delegate) {
        // Qt cuts the connection when either the list or the delegate goes.
        connection = QObject::connect(list(outlet), &QComboBox::currentIndexChanged, delegate,
                                      std::move(selectionDidChange));
    }
}

// The printer list answers through its own chosen name; any other list reports nothing at index
// -1, as after it is cleared.
std::optional<std::string> LoginViewControls::objectValueOfSelectedItem(ListOutlet outlet) {
    if (outlet == ListOutlet::SelectPrinter) {
        const auto chosen = ui_.SelectPrinter->chosenName();
        return chosen ? std::optional(chosen->toStdString()) : std::nullopt;
    }
    const QComboBox* box = list(outlet);
    if (box->currentIndex() < 0) {
        return std::nullopt;
    }
    return box->currentText().toStdString();
}

std::vector<std::string> LoginViewControls::objectValues(ListOutlet outlet) {
    if (outlet == ListOutlet::SelectPrinter) {
        return fromQt(ui_.SelectPrinter->names());
    }
    const QComboBox* box = list(outlet);
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items.push_back(box->itemText(i));
    }
    return fromQt(items);
}

void LoginViewControls::selectItemWithObjectValue(ListOutlet outlet, const std::string& value) {
    if (outlet == ListOutlet::SelectPrinter) {
        ui_.SelectPrinter->chooseName(toQt(value));
        return;
    }
    QComboBox* box = list(outlet);
    // findText returns -1 when no item matches exactly and case-sensitively, and setting index -1
    // clears the choice instead of keeping the old one.
    box->setCurrentIndex(box->findText(toQt(value), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void LoginViewControls::addItemWithObjectValue(ListOutlet outlet, const std::string& value) {
    if (outlet == ListOutlet::SelectPrinter) {
        ui_.SelectPrinter->appendName(toQt(value));
    } else {
        list(outlet)->addItem(toQt(value));
    }
}

void LoginViewControls::setItemsWithObjectValues(ListOutlet outlet,
                                                 std::vector<std::string> values) {
    if (outlet == ListOutlet::SelectPrinter) {
        ui_.SelectPrinter->setNames(toQt(values));
        return;
    }
    QComboBox* box = list(outlet);
    // For a plain combo box the old items are cleared before the new ones are added in the given
    // order.
    box->clear();
    box->addItems(toQt(values));
}

void LoginViewControls::makeFirstResponder(std::optional<Outlet> outlet) {
    if (!outlet) {
        // A field's text is final as typed; only a composition still open in the input method is
        // not, and it is committed. The input method is not asked otherwise: where the platform
        // has none (Wayland without a seat), asking it ends the program. The focus stays where the
        // user left it.
        if (compositions_.isOpen()) {
            QGuiApplication::inputMethod()->commit();
        }
        return;
    }
    // A hidden or disabled control cannot hold the focus; it then stays where it is.
    QWidget* responder = control(*outlet);
    // Qt would give a hidden widget the focus later, once it is shown; checking isHidden keeps a
    // control hidden by the settings from taking the focus afterwards.
    if (!responder->isHidden()) {
        responder->setFocus(Qt::OtherFocusReason);
    }
}

void LoginViewControls::disableInput() {
    // Cancel takes the focus first, so that it does not pass through each control disabled below.
    ui_.CancelButton->setFocus(Qt::OtherFocusReason);
    // Only the inputs and the Verify and Confirm buttons are disabled, which leaves Cancel usable
    // so the window can still be closed.
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui_.ServerIP, ui_.AuthModeSelect, ui_.UserName, ui_.UserPassWord, ui_.SelectPrinter,
             ui_.VerifyButton, ui_.ConfirmButton}) {
        control->setEnabled(false);
    }
}
