#pragma once

#include <QWidget>
#include <memory>

#include "login/LoginControls.h"
#include "login/LoginViewControls.h"

namespace Ui {
class LoginView;
}

// The login window's view, laid out by LoginView.ui: the nine controls, their captions and the
// three buttons. It holds the controls' contract for the controller and passes the user's presses,
// keys and background clicks on to the controller.
class LoginView : public QWidget {
    Q_OBJECT

public:
    explicit LoginView(QWidget* parent = nullptr);
    ~LoginView() override;

    void setActionTarget(LoginActions* target) { actions_ = target; }

    // The contract through which the controller works on the nine controls; it lives as long as
    // the view.
    LoginControls& controls() { return controls_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void connectInput();
    void reserveStatusLine();

    std::unique_ptr<Ui::LoginView> ui_;
    LoginViewControls controls_{*ui_};
    LoginActions* actions_ = nullptr;
    bool shownBefore_ = false;
};
