#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "login/LoginControls.h"
#include "login/SettingsDictionary.h"

class LoginView;

// The login window's controller: fills the window from the saved settings at start, adapts the
// fields to the chosen mode and carries out the three buttons. It touches the controls only through
// LoginControls and only on the main thread; authentications run as tasks of their own.
class UiViewController : public LoginActions, public ComboBoxDelegate {
public:
    // One press of Verify or Confirm, taken on the main thread when the button is pressed: what its
    // request sends, and what its Confirm saves once the server has accepted it.
    struct Press {
        // HttpInterface's number of the press; only the latest press's outcome is shown.
        uint64_t number = 0;
        std::optional<std::string> mode;
        // host[:port], as printservice::serverAddressOf gives it.
        std::string server;
        std::string userName;
        std::string passWord;
    };

    // How long the window stays after a saved login before the process ends.
    static constexpr std::chrono::milliseconds kExitDelay{3000};

    // The controller of the real window's view. The view belongs to its Qt parent and may go
    // first: from then on the controller shows nothing more.
    explicit UiViewController(LoginView& view);
    // A controller over given controls, which outlive it (tests use a fake); it has no view.
    explicit UiViewController(LoginControls& controls);
    ~UiViewController() override;

    // The view, or nothing once it has been destroyed or when the controller has none.
    LoginView* view() const;

    void test();
    void GetLocalData();
    // Writes the given settings into the settings file; false when it could not.
    static bool SaveDataToLocal(const SettingsValues& values);
    // The press the controls hold now, numbered as given: nothing when the server address is not a
    // host[:port].
    static std::optional<Press> pressOf(LoginControls& controls, uint64_t number);
    // What a Confirm of the press saves once its server has accepted it, all but the chosen printer
    // and the printer records, which are taken when the save is made. Runs off the main thread.
    static SettingsValues acceptedValues(const Press& press);

    // Sends the press's authentication to the press's server: a result code (login/ResultCodes.h).
    static int32_t ClienAuth(const Press& press);
    // Shows a result code: its message, the focus, and after a success the printers of the server.
    // Called on a task thread (or the main thread), it returns once the window shows it (at once
    // when the view is gone).
    void RefreshDisplay(int32_t code);

    void VerifyAuth() override;
    void ConfirmButton() override;
    void VerifyCancel() override;
    void mouseUp() override;
    void comboBoxSelectionDidChange() override;

    // Test seams (main thread): what ends the process (by default at once, skipping destructors),
    // the delay of that end after a saved login (the program keeps kExitDelay), and how many
    // authentication tasks have not finished yet.
    void setExitHandlerForTesting(std::function<void(int)> handler) {
        exitProcess_ = std::move(handler);
    }
    void setExitDelayForTesting(std::chrono::milliseconds delay) { exitDelay_ = delay; }
    int activeTasksForTesting() const { return activeTasks_; }

private:
    // What a task holds of its controller: work handed to the main thread through it runs only
    // while the controller and its controls live and the task's press is the latest one.
    class TaskLink {
    public:
        TaskLink(UiViewController* controller, uint64_t press)
            : controller_(controller), lifetime_(&controller->lifetime_), press_(press) {}
        // False when the work was skipped: the task then has nothing more to show.
        bool show(const std::function<void(UiViewController&)>& work) const;
        // RefreshDisplay for the task's press: shown only while that press is the latest.
        bool refreshDisplay(int32_t code) const;

    private:
        UiViewController* controller_;
        QPointer<QObject> lifetime_;
        uint64_t press_;
    };

    // The controls: the view's while it lives, or those given. Use them only while hasControls().
    LoginControls& controls() const;
    bool hasControls() const;

    // The part of Verify and Confirm on the main thread: nothing when the server address is not a
    // host[:port], or after a saved login.
    std::optional<Press> beginAuthentication(const char* statusText);
    void startTask(std::function<void()> task);
    static void verifyTask(const Press& press, const TaskLink& link);
    static void confirmTask(const Press& press, const TaskLink& link);
    // The printer list a result code brings: nothing unless it counts as a success and the server
    // sent a list. Made on the calling thread, so that the main thread only swaps it in.
    static std::optional<std::vector<std::string>> printerChoicesAfter(int32_t code);
    // The main-thread part of RefreshDisplay.
    void showResult(int32_t code, std::optional<std::vector<std::string>> printers);
    void showSaveOutcome(bool saved);

    // The view, which its Qt parent owns; or, for a controller without a view, the given controls.
    QPointer<LoginView> view_;
    LoginControls* givenControls_ = nullptr;
    std::function<void(int)> exitProcess_;
    std::chrono::milliseconds exitDelay_ = kExitDelay;
    int activeTasks_ = 0;
    // A login has been saved and the process ends shortly.
    bool loginSaved_ = false;
    // Lives exactly as long as the controller: the context of the tasks' hand-offs, of their
    // completion and of the delayed exit, so none of them reaches a destroyed controller.
    QObject lifetime_;
};
