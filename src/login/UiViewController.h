#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "login/AuthModes.h"
#include "login/LoginControls.h"
#include "login/PressTasks.h"
#include "printservice/PrintServerClient.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsToSave.h"

class LoginView;

// The login window's controller: fills the window from the saved settings at start, adapts the
// fields to the chosen mode and carries out the three buttons. It owns what the window has shown
// and loaded: the latest press, the printers of the latest accepted reply and the values read at
// start. It and all its members live on the main thread only. An authentication's job is a value of
// the press it serves (the press, the print server client and the press's cancel flag) and runs on
// the pool of its PressTasks, which brings the outcome back by value to the main thread.
class UiViewController : public QObject {
public:
    // One press of Verify or Confirm, taken on the main thread when the button is pressed: what its
    // request sends, and what its Confirm saves once the server has accepted it.
    struct Press {
        // Null when no mode is chosen.
        const LoginMode* mode = nullptr;
        // host[:port], as printservice::serverAddressOf gives it.
        std::string server;
        std::string userName;
        std::string passWord;
        // The server-address mode loaded at start, saved back unchanged.
        std::string serverIPMode;
        // The printers in force when it was pressed: an outcome without a request keeps them.
        std::shared_ptr<const nlohmann::json> printers;
    };

    // What one authentication brings back: a result code (login/ResultCodes.h) and, when the
    // server accepted it, the printer records of its reply (null when it sent none).
    struct Outcome {
        int32_t code = 0;
        std::shared_ptr<const nlohmann::json> printers;
        // What the display then lists in SelectPrinter: after a success with printers, card-swipe
        // output first, then each named printer once, in the server's order (made on Verify's
        // task thread); empty leaves the list as it is.
        std::vector<std::string> choices;
    };

    // How long the window stays after a saved login before the process ends.
    static constexpr std::chrono::milliseconds kExitDelay{3000};
    // What the controller works with besides its controls, each given at construction: the print
    // server client (whose workstation identity the mode fields show and the saves record) and the
    // settings store it loads from at start and saves to after a login.
    struct Services {
        printservice::PrintServerClient client;
        SettingsStore store;

        // The workstation's own: the operating system's identity, the fixed endpoint map and
        // settings files.
        static Services ofWorkstation();
    };

    // The controller of the real window's view. The view belongs to its Qt parent and may go
    // first: from then on the controller shows nothing more.
    UiViewController(LoginView& view, Services services);
    // A controller over given controls, which outlive it (tests use a fake); it has no view.
    UiViewController(LoginControls& controls, Services services);
    // Its tasks are cancelled and waited for first: no task outlives its controller.
    ~UiViewController() override = default;

    // The view, or nothing once it has been destroyed or when the controller has none.
    LoginView* loginView() const;

    void test();
    void GetLocalData();
    // The operations of a press's jobs, on the pool: each takes all it works with as parameters.
    // Writes the given settings into the store; false when it could not.
    static bool SaveDataToLocal(const SettingsStore& store, const SettingsValues& values);
    // What a Confirm of the press saves once its server has accepted it, all but the chosen printer
    // and the printer records, which are taken when the save is made.
    static SettingsValues acceptedValues(const Press& press, host::HostIdentity& identity);
    // Sends the press's authentication to the press's server; the request ends early, with
    // kNoConnection, once *cancelled (when given) turns true.
    static Outcome ClienAuth(const Press& press, const printservice::PrintServerClient& client,
                             const std::atomic<bool>* cancelled = nullptr);

    // Shows an outcome (main thread): its message, the focus, and the printer choices it carries.
    void RefreshDisplay(Outcome outcome);

    // The values loaded at start: the user name and password the window showed right after start
    // (a return to the user name and password mode puts them back), and the server-address mode.
    const std::optional<std::string>& user_name() const { return user_name_; }
    const std::optional<std::string>& pass_word() const { return pass_word_; }
    const std::string& serverIPMode() const { return serverIPMode_; }

    // The buttons, the background click and the change of mode; connected to the view's signals.
    void VerifyAuth();
    void ConfirmButton();
    void VerifyCancel();
    void mouseUp();
    void comboBoxSelectionDidChange();

    // The tasks of the presses; tests wait on their signals.
    const PressTasks& tasks() const { return tasks_; }

    // Test seams (main thread): what ends the process (by default the application's event loop
    // ends with the status, and main returns it), and the delay of that end after a saved login
    // (the program keeps kExitDelay).
    void setExitHandlerForTesting(std::function<void(int)> handler) {
        exitProcess_ = std::move(handler);
    }
    void setExitDelayForTesting(std::chrono::milliseconds delay) { exitDelay_ = delay; }

private:
    // The one of the two that is given, and the services.
    UiViewController(LoginView* view, LoginControls* givenControls, Services services);
    // The controls: the view's while it lives, or those given. Use them only while hasControls().
    LoginControls& controls() const;
    bool hasControls() const;

    // The part of Verify and Confirm on the main thread: nothing when the server address is not a
    // host[:port], or after a saved login. Every press cancels the tasks of the press before.
    std::optional<Press> beginAuthentication(const char* statusText);
    // The press the controls hold now: nothing when the server address is not a host[:port].
    std::optional<Press> pressNow() const;
    // The printers of an accepted outcome that is shown become those in force.
    void acceptPrinters(std::shared_ptr<const nlohmann::json> printers);
    void showSaveOutcome(bool saved);
    // Cancels the request still waiting and ends the process with status 0.
    void exitNormally();

    // The view, which its Qt parent owns; or, for a controller without a view, the given controls.
    QPointer<LoginView> view_;
    LoginControls* givenControls_ = nullptr;
    // Copied into the jobs that ask and save through them.
    const printservice::PrintServerClient client_;
    const SettingsStore store_;
    std::function<void(int)> exitProcess_;
    std::chrono::milliseconds exitDelay_ = kExitDelay;
    std::optional<std::string> user_name_;
    std::optional<std::string> pass_word_;
    std::string serverIPMode_ = LoginSettings::kEditableServerIPMode;
    // The printer records of the latest accepted reply that was shown; HttpInterface's printer
    // list follows them.
    std::shared_ptr<const nlohmann::json> printers_;
    // A login has been saved and the process ends shortly.
    bool loginSaved_ = false;
    // Last, so that it goes first: its tasks are cancelled and have ended before the rest of the
    // controller goes.
    PressTasks tasks_{this};
};
