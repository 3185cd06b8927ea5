#pragma once

#include <QWidget>
#include <memory>

#include "login/LoginControls.h"
#include "login/LoginViewControls.h"

namespace Ui {
class LoginView;
}

// The login window's view, laid out by LoginView.ui: the nine controls, their captions and the
// three buttons. It holds the controls' contract for the controller and signals the user's presses,
// keys and background clicks, to which the controller connects.
class LoginView : public QWidget {
    Q_OBJECT

public:
    explicit LoginView(QWidget* parent = nullptr);
    ~LoginView() override;

    // The contract through which the controller works on the nine controls; it lives as long as
    // the view.
    LoginControls& controls() { return controls_; }

signals:
    // The user's presses of the three buttons (by mouse or key), and a click on the background.
    void verifyPressed();
    void confirmPressed();
    void cancelPressed();
    void backgroundClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void connectInput();
    void reserveStatusLine();

    std::unique_ptr<Ui::LoginView> ui_;
    LoginViewControls controls_{*ui_};
    bool shownBefore_ = false;
};
