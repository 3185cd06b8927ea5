#include "login/LoginView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

#include "common/PropertyList.h"
#include "login/AuthModes.h"
#include "login/ChoiceListAccessible.h"
#include "login/PasswordTextEvents.h"
#include "login/PrinterComboBox.h"
#include "login/TextFieldAccessible.h"
#include "ui_LoginView.h"

namespace {

// The longest message the status line shows, which sets the line's reserved height.
constexpr const char* kLongestMessage = "保存登录设置失败";

// The view's widgets, laid out in it before anything that works on them is made. What screen
// readers are told of the widgets is settled first: Qt keeps the accessible form of a widget from
// the first event it reports, and laying out reports events.
std::unique_ptr<Ui::LoginView> laidOut(QWidget* view) {
    maskPasswordTextEvents();
    exposeListChoices();
    exposeFieldTextsWhole();
    auto ui = std::make_unique<Ui::LoginView>();
    ui->setupUi(view);
    return ui;
}

}  // namespace

LoginView::LoginView(QWidget* parent) : QWidget(parent), ui_(laidOut(this)) {
    ui_->SelectPrinter->setNames({QString::fromUtf8(kCardSwipeEntry)});
    for (const LoginMode& mode : loginModes()) {
        ui_->AuthModeSelect->addItem(QString::fromUtf8(mode.caption));
    }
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
    connect(ui_->VerifyButton, &QPushButton::clicked, this, &LoginView::verifyPressed);
    connect(ui_->ConfirmButton, &QPushButton::clicked, this, &LoginView::confirmPressed);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &LoginView::cancelPressed);
    for (QComboBox* list : {static_cast<QComboBox*>(ui_->AuthModeSelect),
                            static_cast<QComboBox*>(ui_->SelectPrinter)}) {
        connect(list, &QComboBox::currentIndexChanged, this, [list] { announceChoice(list); });
    }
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
    // Keys reach the window when the control with the focus leaves them. An open selection list
    // keeps its keys: Escape closes it, Return picks.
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
    emit backgroundClicked();
    event->accept();
}
