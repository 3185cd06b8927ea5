#pragma once

#include <memory>

#include "login/LoginControls.h"

class QWidget;
class LoginView;

// The login window's controller: fills the window from the saved settings at start, adapts the
// fields to the chosen mode and carries out the three buttons. It reaches the controls only through
// LoginControls, on the main thread.
class UiViewController : public LoginActions, public ComboBoxDelegate {
public:
    // The controller of the real window, with its view created from LoginView.ui.
    static std::unique_ptr<UiViewController> createWithView();
    // A controller over given controls (tests use a fake); it has no view of its own.
    explicit UiViewController(LoginControls& controls);
    ~UiViewController() override;

    QWidget* view() const;

    void test();
    void GetLocalData();

    void VerifyAuth() override;
    void ConfirmButton() override;
    void VerifyCancel() override;
    void mouseUp() override;
    void comboBoxSelectionDidChange() override;

private:
    UiViewController(std::unique_ptr<LoginView> view);

    std::unique_ptr<LoginView> ownedView_;
    LoginControls& controls_;
};
