#pragma once

#include <QMetaObject>
#include <array>

#include "login/CompositionWatch.h"
#include "login/LoginControls.h"

namespace Ui {
class LoginView;
}
class QComboBox;
class QWidget;

// The control contract carried out on the widgets of the login view, which are laid out before it
// is made. The view holds it, so it lives exactly as long as the widgets it works on.
class LoginViewControls final : public LoginControls {
public:
    explicit LoginViewControls(const Ui::LoginView& ui);
    ~LoginViewControls() override;
    LoginViewControls(const LoginViewControls&) = delete;
    LoginViewControls& operator=(const LoginViewControls&) = delete;

    std::string stringValue(TextOutlet outlet) override;
    void setStringValue(TextOutlet outlet, const std::string& text) override;
    void setEnabled(Outlet outlet, bool enabled) override;
    void setEditable(TextOutlet outlet, bool editable) override;
    void setHidden(Outlet outlet, bool hidden) override;
    std::string stringValue(ListOutlet outlet) override;
    void selectItemAtIndex(ListOutlet outlet, int index) override;
    void setDelegate(ListOutlet outlet, QObject* delegate,
                     std::function<void()> selectionDidChange) override;
    std::optional<std::string> objectValueOfSelectedItem(ListOutlet outlet) override;
    std::vector<std::string> objectValues(ListOutlet outlet) override;
    void selectItemWithObjectValue(ListOutlet outlet, const std::string& value) override;
    void addItemWithObjectValue(ListOutlet outlet, const std::string& value) override;
    void setItemsWithObjectValues(ListOutlet outlet, std::vector<std::string> values) override;
    void makeFirstResponder(std::optional<Outlet> outlet) override;
    void disableInput() override;

private:
    QWidget* control(Outlet outlet) const;
    QWidget* textControl(TextOutlet outlet) const;
    QComboBox* list(ListOutlet outlet) const;

    const Ui::LoginView& ui_;
    CompositionWatch compositions_;
    // Each list's connection to its delegate, cut when the delegate or these controls go.
    std::array<QMetaObject::Connection, 2> delegateConnections_;
};
