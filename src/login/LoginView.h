#pragma once

#include <QWidget>
#include <memory>

#include "login/LoginControls.h"

namespace Ui {
class LoginView;
}
class QComboBox;
class QLineEdit;
class QLabel;

// The login window's view, laid out by LoginView.ui: the nine controls, their captions and the
// three buttons. It carries out the controller's control operations and passes the user's presses,
// keys and background clicks on to the controller.
class LoginView : public QWidget, public LoginControls {
    Q_OBJECT

public:
    explicit LoginView(QWidget* parent = nullptr);
    ~LoginView() override;

    void setActionTarget(LoginActions* target) { actions_ = target; }

    std::string stringValue(Outlet outlet) override;
    void setStringValue(Outlet outlet, const std::string& text) override;
    void setEnabled(Outlet outlet, bool enabled) override;
    void setHidden(Outlet outlet, bool hidden) override;
    void selectItemAtIndex(Outlet outlet, int index) override;
    void setDelegate(Outlet outlet, ComboBoxDelegate* delegate) override;
    std::optional<std::string> objectValueOfSelectedItem(Outlet outlet) override;
    std::vector<std::string> objectValues(Outlet outlet) override;
    void selectItemWithObjectValue(Outlet outlet, const std::string& value) override;
    void addItemWithObjectValue(Outlet outlet, const std::string& value) override;
    void setItemsWithObjectValues(Outlet outlet, std::vector<std::string> values) override;
    void makeFirstResponder(std::optional<Outlet> outlet) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* control(Outlet outlet) const;
    QComboBox* comboBox(Outlet outlet) const;
    void connectInput();
    void reserveStatusLine();

    std::unique_ptr<Ui::LoginView> ui_;
    LoginActions* actions_ = nullptr;
    ComboBoxDelegate* modeDelegate_ = nullptr;
    bool shownBefore_ = false;
};
