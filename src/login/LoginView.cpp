#include "login/LoginView.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

#include "common/PropertyList.h"
#include "login/AuthModes.h"
#include "login/PrinterComboBox.h"
#include "ui_LoginView.h"

namespace {

QString toQt(const std::string& text) {
    return QString::fromStdString(text);
}

// The longest message the status line shows, which sets the line's reserved height.
constexpr const char* kLongestMessage = "保存登录设置失败";

}  // namespace

LoginView::LoginView(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::LoginView>()) {
    ui_->setupUi(this);
    ui_->SelectPrinter->setNames({QString::fromUtf8(kCardSwipeEntry)});
    // A value loaded from the settings file comes back whole on the next save; none is longer than
    // the file, while Qt's default limit would cut at 32,767 characters.
    for (QLineEdit* field : {ui_->ServerIP, ui_->UserName, ui_->UserPassWord}) {
        field->setMaxLength(static_cast<int>(plistfile::kMaxFileSize));
    }
    reserveStatusLine();
    // The window keeps the size it has with every row shown, so that hiding the server address
    // leaves the buttons where they are.
    ensurePolished();
    setMinimumSize(sizeHint());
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
    connect(ui_->AuthModeSelect, &QComboBox::currentIndexChanged, this, [this] {
        if (modeDelegate_) {
            modeDelegate_->comboBoxSelectionDidChange();
        }
    });
}

void LoginView::reserveStatusLine() {
    // The status line takes its place from the start, hidden or not, so that nothing moves when
    // the first message appears; its text never changes the window's width.
    QLabel* status = ui_->AuthMessageDisplay;
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    status->setSizePolicy(policy);
    status->setText(QString::fromUtf8(kLongestMessage));
    status->setFixedHeight(status->sizeHint().height());
    status->clear();
}

void LoginView::keyPressEvent(QKeyEvent* event) {
    // Keys reach the window when the control with the focus leaves them, or when the window itself
    // holds the focus. An open selection list keeps its keys: Escape closes it, Return picks.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Confirm is the default button; a focused button is pressed itself.
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            QPushButton* pressed = focused && isAncestorOf(focused) ? focused : ui_->ConfirmButton;
            if (!event->isAutoRepeat() && pressed->isEnabled()) {
                pressed->click();
            }
            event->accept();
            return;
        }
        case Qt::Key_Escape:
            if (!event->isAutoRepeat()) {
                ui_->CancelButton->click();
            }
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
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
    if (outlet == Outlet::SelectPrinter) {
        return ui_->SelectPrinter->chosenName().value_or(QString()).toStdString();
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
    if (outlet == Outlet::SelectPrinter) {
        const auto chosen = ui_->SelectPrinter->chosenName();
        return chosen ? std::optional(chosen->toStdString()) : std::nullopt;
    }
    const QComboBox* combo = comboBox(outlet);
    if (combo->currentIndex() < 0) {
        return std::nullopt;
    }
    return combo->currentText().toStdString();
}

std::vector<std::string> LoginView::objectValues(Outlet outlet) {
    std::vector<std::string> values;
    if (outlet == Outlet::SelectPrinter) {
        for (const QString& name : ui_->SelectPrinter->names()) {
            values.push_back(name.toStdString());
        }
        return values;
    }
    const QComboBox* combo = comboBox(outlet);
    for (int i = 0; i < combo->count(); ++i) {
        values.push_back(combo->itemText(i).toStdString());
    }
    return values;
}

void LoginView::selectItemWithObjectValue(Outlet outlet, const std::string& value) {
    if (outlet == Outlet::SelectPrinter) {
        ui_->SelectPrinter->chooseName(toQt(value));
        return;
    }
    QComboBox* combo = comboBox(outlet);
    combo->setCurrentIndex(combo->findText(toQt(value), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void LoginView::addItemWithObjectValue(Outlet outlet, const std::string& value) {
    if (outlet == Outlet::SelectPrinter) {
        ui_->SelectPrinter->appendName(toQt(value));
    } else {
        comboBox(outlet)->addItem(toQt(value));
    }
}

void LoginView::setItemsWithObjectValues(Outlet outlet, std::vector<std::string> values) {
    if (outlet == Outlet::SelectPrinter) {
        std::vector<QString> names;
        names.reserve(values.size());
        for (const std::string& value : values) {
            names.push_back(toQt(value));
        }
        ui_->SelectPrinter->setNames(std::move(names));
        return;
    }
    QStringList items;
    for (const std::string& value : values) {
        items.push_back(toQt(value));
    }
    QComboBox* combo = comboBox(outlet);
    combo->clear();
    combo->addItems(items);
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
