// The window's side of the controller: start, the saved settings, the mode list and the exit.
#include "login/UiViewController.h"

#include <QCoreApplication>
#include <QTimer>

#include "common/Log.h"
#include "common/Paths.h"
#include "common/SecretMask.h"
#include "login/AuthModes.h"
#include "login/LoginView.h"
#include "settings/SettingsKeys.h"

namespace {

// The program's end: the application's event loop ends with the status, and main returns it.
void endEventLoop(int status) {
    QCoreApplication::exit(status);
}

std::optional<nlohmann::json> maskedOrNull(const std::optional<std::string>& secret) {
    if (!secret) {
        return std::nullopt;
    }
    return nlohmann::json(kSecretMask);
}

}  // namespace

UiViewController::Services UiViewController::Services::ofWorkstation() {
    return {printservice::PrintServerClient::ofWorkstation(), SettingsStore(paths::kSettingsFile)};
}

UiViewController::UiViewController(LoginView* view, LoginControls* givenControls, Services services)
    : view_(view),
      givenControls_(givenControls),
      client_(std::move(services.client)),
      store_(std::move(services.store)),
      exitProcess_(endEventLoop) {}

UiViewController::UiViewController(LoginView& view, Services services)
    : UiViewController(&view, nullptr, std::move(services)) {
    // Cut by Qt when either side goes.
    connect(&view, &LoginView::verifyPressed, this, &UiViewController::VerifyAuth);
    connect(&view, &LoginView::confirmPressed, this, &UiViewController::ConfirmButton);
    connect(&view, &LoginView::cancelPressed, this, &UiViewController::VerifyCancel);
    connect(&view, &LoginView::backgroundClicked, this, &UiViewController::mouseUp);
}

UiViewController::UiViewController(LoginControls& controls, Services services)
    : UiViewController(nullptr, &controls, std::move(services)) {}

LoginView* UiViewController::loginView() const {
    return view_;
}

LoginControls& UiViewController::controls() const {
    return view_ ? view_->controls() : *givenControls_;
}

bool UiViewController::hasControls() const {
    return view_ || givenControls_;
}

void UiViewController::test() {
    controls().selectItemAtIndex(ListOutlet::AuthModeSelect, 0);
    controls().selectItemAtIndex(ListOutlet::SelectPrinter, 0);
    controls().setDelegate(ListOutlet::AuthModeSelect, this,
                           [this] { comboBoxSelectionDidChange(); });
    GetLocalData();
    user_name_ = controls().stringValue(TextOutlet::UserName);
    pass_word_ = controls().stringValue(TextOutlet::UserPassWord);
}

void UiViewController::mouseUp() {
    controls().makeFirstResponder(std::nullopt);
}

void UiViewController::comboBoxSelectionDidChange() {
    Log("change");
    const std::optional<std::string> caption =
        controls().objectValueOfSelectedItem(ListOutlet::AuthModeSelect);
    Log("%@", {caption});
    const LoginMode* mode = caption ? loginModeOf(*caption) : nullptr;

    // Outside the typed mode neither field can be changed. The user field shows the workstation's
    // identity or why there is none, so it stays readable: read-only rather than disabled, so that
    // Tab reaches it, screen readers read it and its text keeps its contrast.
    const auto allowTyping = [this](bool typed) {
        controls().setEditable(TextOutlet::UserName, typed);
        controls().setEnabled(TextOutlet::UserPassWord, typed);
    };
    if (!mode) {
        Log("disable");
        allowTyping(false);
        return;
    }
    controls().setStringValue(TextOutlet::authLabel, mode->fieldLabel);
    if (mode->typed()) {
        allowTyping(true);
        controls().setStringValue(TextOutlet::UserName, user_name_.value_or(""));
        controls().setStringValue(TextOutlet::UserPassWord, pass_word_.value_or(""));
        return;
    }
    controls().setStringValue(
        TextOutlet::UserName,
        mode->workstationValue(client_.identity()).value_or(mode->noWorkstationValue));
    allowTyping(false);
}

void UiViewController::GetLocalData() {
    Log("GetLocaldata");
    const std::optional<nlohmann::json> file = store_.load();
    Log("read data = %@", {file ? std::optional(maskSecrets(*file)) : std::nullopt});
    if (!file || file->empty()) {
        Log("read file fail");
        return;
    }
    const nlohmann::json* stored = SettingsStore::settingsDictionaryOf(*file);
    if (!stored || stored->empty()) {
        Log("not found cur user info fail");
        return;
    }
    Log("%@", {maskSecrets(*stored)});
    const LoginSettings settings = LoginSettings::of(*stored);

    if (const auto& mode = settings.serverIPMode) {
        serverIPMode_ = *mode;
    }
    switch (settings.addressLock()) {
        case AddressLock::Editable:
            break;
        case AddressLock::ReadOnly:
            controls().setEnabled(TextOutlet::ServerIP, false);
            break;
        case AddressLock::Hidden:
            controls().setHidden(TextOutlet::ServerIP, true);
            controls().setHidden(TextOutlet::ServerIPLabel, true);
            break;
    }
    if (const auto& server = settings.serverIp) {
        controls().setStringValue(TextOutlet::ServerIP, *server);
        Log("server = %@", {controls().stringValue(TextOutlet::ServerIP)});
    }
    if (const auto& userName = settings.userName) {
        controls().setStringValue(TextOutlet::UserName, *userName);
    }
    if (settings.passWord) {
        Log("enpass = %@", {maskedOrNull(settings.passWord)});
        const auto password = settings.password();
        Log("pass = %@", {maskedOrNull(password)});
        if (password) {
            controls().setStringValue(TextOutlet::UserPassWord, *password);
        }
    }
    if (const auto& mode = settings.authMode) {
        const auto modes = controls().objectValues(ListOutlet::AuthModeSelect);
        if (std::find(modes.begin(), modes.end(), *mode) != modes.end()) {
            controls().selectItemWithObjectValue(ListOutlet::AuthModeSelect, *mode);
        }
    }
    if (const auto& printer = settings.selectPrinterName; printer && *printer != kCardSwipeEntry) {
        controls().addItemWithObjectValue(ListOutlet::SelectPrinter, *printer);
        controls().selectItemWithObjectValue(ListOutlet::SelectPrinter, *printer);
    }
}

bool UiViewController::SaveDataToLocal(const SettingsStore& store, const SettingsValues& values) {
    Log("%@", {values.authMode});
    const LoginSettings settings = settingsToSave(values);
    // The cipher of the fixed text "PassWord", never of the user's password: the same hex text on
    // every save, so the log shows which key the saves encipher with and reveals nothing else.
    Log("endata = %@", {LoginSettings::cipherOf("PassWord")});
    Log("SaveData = %@", {maskSecrets(settings.dictionary())});

    const SaveResult saved = store.save(settings);
    if (!saved.succeeded()) {
        Log("save settings fail = %@", {saved.failure().reason});
        return false;
    }
    return true;
}

void UiViewController::showSaveOutcome(bool saved) {
    if (!saved) {
        // The user must know the settings were not kept; the window stays to try again.
        controls().setStringValue(TextOutlet::AuthMessageDisplay, "保存登录设置失败");
        return;
    }
    // The settings are kept and the window closes in a moment: nothing more can be started, as
    // its outcome would be cut off by the exit. Cancel still closes at once.
    loginSaved_ = true;
    controls().disableInput();
    controls().setStringValue(TextOutlet::AuthMessageDisplay, "登录成功");
    QTimer::singleShot(exitDelay_, Qt::PreciseTimer, this, [this] { exitNormally(); });
}

void UiViewController::VerifyCancel() {
    exitNormally();
}

void UiViewController::exitNormally() {
    tasks_.cancel();
    exitProcess_(0);
}
