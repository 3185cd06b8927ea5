#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "login/LoginControls.h"

class QWidget;
class LoginView;

// The login window's controller: fills the window from the saved settings at start, adapts the
// fields to the chosen mode and carries out the three buttons. It touches the controls only through
// LoginControls and only on the main thread; authentications run on task threads of their own.
class UiViewController : public LoginActions, public ComboBoxDelegate {
public:
    // What the server address and credential fields held when Verify or Confirm was pressed.
    struct TypedValues {
        std::string server;
        std::string userName;
        std::string passWord;
    };

    // The controller of the real window, with its view created from LoginView.ui.
    static std::unique_ptr<UiViewController> createWithView();
    // A controller over given controls (tests use a fake); it has no view of its own.
    explicit UiViewController(LoginControls& controls);
    ~UiViewController() override;

    QWidget* view() const;

    void test();
    void GetLocalData();
    // Writes the settings shown in the window into the settings file; false when it could not.
    bool SaveDataToLocal();

    // Authenticates in the given mode with the typed values: 0 or a negative result code.
    int32_t ClienAuth(const std::optional<std::string>& mode, const TypedValues& typed);
    // Shows a result code on the main thread: its message, the focus, and after a success the
    // printers of the server. Returns once the window shows it.
    void RefreshDisplay(int32_t code);

    void VerifyAuth() override;
    void ConfirmButton() override;
    void VerifyCancel() override;
    void mouseUp() override;
    void comboBoxSelectionDidChange() override;

    // Test seams: what ends the process (by default at once, skipping destructors), and whether an
    // authentication task is still running.
    void setExitHandlerForTesting(std::function<void(int)> handler) {
        exitProcess_ = std::move(handler);
    }
    int activeTasksForTesting() const { return activeTasks_.load(); }

private:
    struct PressedValues {
        std::optional<std::string> mode;
        TypedValues typed;
    };

    explicit UiViewController(std::unique_ptr<LoginView> view);

    // The part of Verify and Confirm on the main thread: nothing when the server address is
    // missing.
    std::optional<PressedValues> beginAuthentication(const char* statusText);
    void startTask(std::function<void()> task);
    // The printer list after a success: nothing when the server sent none.
    static std::optional<std::vector<std::string>> printerChoices();

    std::unique_ptr<LoginView> ownedView_;
    LoginControls& controls_;
    std::function<void(int)> exitProcess_;
    std::atomic<int> activeTasks_{0};
    // The context of the delayed exit after a saved login: a controller that goes away first takes
    // the pending exit with it instead of leaving it to call into a destroyed controller.
    QObject exitContext_;
};
