#include "login/LoginView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>

#include "common/PropertyList.h"
#include "ui_LoginView.h"

namespace {

QString toQt(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

LoginView::LoginView(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::LoginView>()) {
    ui_->setupUi(this);
    // A value loaded from the settings file comes back whole on the next save; none is longer than
    // the file, while Qt's default limit would cut at 32,767 characters.
    for (QLineEdit* field : {ui_->ServerIP, ui_->UserName, ui_->UserPassWord}) {
        field->setMaxLength(static_cast<int>(plistfile::kMaxFileSize));
    }
    connectInput();
}

LoginView::~LoginView() = default;

void LoginView::connectInput() {
    connect(ui_->VerifyButton, &QPushButton::clicked, this, [this] {
        if (actions_) {
            actions_->VerifyAuth();
        }
    });
    connect(ui_->ConfirmButton, &QPushButton::clicked, this, [this] {
        if (actions_) {
            actions_->ConfirmButton();
        }
    });
    connect(ui_->CancelButton, &QPushButton::clicked, this, [this] {
        if (actions_) {
            actions_->VerifyCancel();
        }
    });
    // Return or Enter in any text field confirms, as in a dialog; Escape cancels.
    for (QLineEdit* field : {ui_->ServerIP, ui_->UserName, ui_->UserPassWord}) {
        connect(field, &QLineEdit::returnPressed, ui_->ConfirmButton, &QPushButton::click);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, ui_->CancelButton, &QPushButton::click);

    connect(ui_->AuthModeSelect, &QComboBox::currentIndexChanged, this, [this] {
        if (modeDelegate_) {
            modeDelegate_->comboBoxSelectionDidChange();
        }
    });
}

QWidget* LoginView::control(Outlet outlet) const {
    switch (outlet) {
        case Outlet::ServerIPLabel:
            return ui_->ServerIPLabel;
        case Outlet::ServerIP:
            return ui_->ServerIP;
        case Outlet::AuthModeSelect:
            return ui_->AuthModeSelect;
        case Outlet::UserName:
            return ui_->UserName;
        case Outlet::UserPassWord:
            return ui_->UserPassWord;
        case Outlet::AuthMessageDisplay:
            return ui_->AuthMessageDisplay;
        case Outlet::VerifyButton:
            return ui_->VerifyButton;
        case Outlet::SelectPrinter:
            return ui_->SelectPrinter;
        case Outlet::authLabel:
            return ui_->authLabel;
    }
    return nullptr;
}

QComboBox* LoginView::comboBox(Outlet outlet) const {
    return qobject_cast<QComboBox*>(control(outlet));
}

std::string LoginView::stringValue(Outlet outlet) {
    QWidget* widget = control(outlet);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        return field->text().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text().toStdString();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText().toStdString();
    }
    return {};
}

void LoginView::setStringValue(Outlet outlet, const std::string& text) {
    QWidget* widget = control(outlet);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->setText(toQt(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(toQt(text));
        // Screen readers announce the status line through its description.
        if (outlet == Outlet::AuthMessageDisplay) {
            label->setAccessibleDescription(toQt(text));
        }
    }
}

void LoginView::setEnabled(Outlet outlet, bool enabled) {
    control(outlet)->setEnabled(enabled);
}

void LoginView::setHidden(Outlet outlet, bool hidden) {
    control(outlet)->setHidden(hidden);
}

void LoginView::selectItemAtIndex(Outlet outlet, int index) {
    comboBox(outlet)->setCurrentIndex(index);
}

void LoginView::setDelegate(Outlet outlet, ComboBoxDelegate* delegate) {
    if (outlet == Outlet::AuthModeSelect) {
        modeDelegate_ = delegate;
    }
}

std::optional<std::string> LoginView::objectValueOfSelectedItem(Outlet outlet) {
    const QComboBox* combo = comboBox(outlet);
    if (combo->currentIndex() < 0) {
        return std::nullopt;
    }
    return combo->currentText().toStdString();
}

std::vector<std::string> LoginView::objectValues(Outlet outlet) {
    const QComboBox* combo = comboBox(outlet);
    std::vector<std::string> values;
    for (int i = 0; i < combo->count(); ++i) {
        values.push_back(combo->itemText(i).toStdString());
    }
    return values;
}

void LoginView::selectItemWithObjectValue(Outlet outlet, const std::string& value) {
    QComboBox* combo = comboBox(outlet);
    combo->setCurrentIndex(combo->findText(toQt(value), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void LoginView::removeAllItems(Outlet outlet) {
    comboBox(outlet)->clear();
}

void LoginView::addItemWithObjectValue(Outlet outlet, const std::string& value) {
    comboBox(outlet)->addItem(toQt(value));
}

bool LoginView::doesContain(Outlet outlet, const std::string& value) {
    return comboBox(outlet)->findText(toQt(value), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

void LoginView::makeFirstResponder(std::optional<Outlet> outlet) {
    if (outlet) {
        control(*outlet)->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void LoginView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownBefore_) {
        return;
    }
    shownBefore_ = true;
    // The window opens ready for typing: the focus goes to the first control of the tab order that
    // can take it, the server address unless the settings made it read-only or hidden.
    QWidget* widget = ui_->ServerIP;
    do {
        if (widget->isVisibleTo(this) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
        widget = widget->nextInFocusChain();
    } while (widget != ui_->ServerIP);
}

void LoginView::mouseReleaseEvent(QMouseEvent* event) {
    if (actions_) {
        actions_->mouseUp();
    }
    event->accept();
}
