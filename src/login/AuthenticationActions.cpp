// The Verify and Confirm buttons: checked and started on the main thread, authenticated on a task
// thread of their own so that the window keeps answering while the server is asked.
#include <QTimer>
#include <thread>

#include "common/Log.h"
#include "login/MainThread.h"
#include "login/UiViewController.h"

namespace {

constexpr std::chrono::milliseconds kExitDelay{3000};

}  // namespace

std::optional<UiViewController::PressedValues> UiViewController::beginAuthentication(
    const char* statusText) {
    controls_.makeFirstResponder(std::nullopt);
    controls_.setHidden(Outlet::AuthMessageDisplay, false);
    PressedValues pressed{controls_.objectValueOfSelectedItem(Outlet::AuthModeSelect), {}};
    pressed.typed.server = controls_.stringValue(Outlet::ServerIP);
    if (pressed.typed.server.empty()) {
        controls_.makeFirstResponder(Outlet::ServerIP);
        controls_.setStringValue(Outlet::AuthMessageDisplay, "请输入服务器地址");
        return std::nullopt;
    }
    controls_.setStringValue(Outlet::AuthMessageDisplay, statusText);
    pressed.typed.userName = controls_.stringValue(Outlet::UserName);
    pressed.typed.passWord = controls_.stringValue(Outlet::UserPassWord);
    return pressed;
}

void UiViewController::startTask(std::function<void()> task) {
    activeTasks_.fetch_add(1);
    std::thread([this, task = std::move(task)] {
        task();
        activeTasks_.fetch_sub(1);
    }).detach();
}

void UiViewController::VerifyAuth() {
    const auto pressed = beginAuthentication("正在刷新打印机...");
    if (!pressed) {
        return;
    }
    startTask([this, pressed = *pressed] {
        const int32_t result = ClienAuth(pressed.mode, pressed.typed);
        RefreshDisplay(result);
        if (result == 0) {
            runOnMainThread(
                [this] { controls_.setStringValue(Outlet::AuthMessageDisplay, "打印机刷新成功"); });
        }
    });
}

void UiViewController::ConfirmButton() {
    const auto pressed = beginAuthentication("正在向服务器验证中...");
    if (!pressed) {
        return;
    }
    startTask([this, pressed = *pressed] {
        const int32_t result = ClienAuth(pressed.mode, pressed.typed);
        if (result != 0) {
            RefreshDisplay(result);
            return;
        }
        const bool saved = SaveDataToLocal();
        runOnMainThread([this, saved] {
            if (!saved) {
                // The user must know the settings were not kept; the window stays to try again.
                controls_.setStringValue(Outlet::AuthMessageDisplay, "保存登录设置失败");
                return;
            }
            controls_.setStringValue(Outlet::AuthMessageDisplay, "登录成功");
            QTimer::singleShot(kExitDelay, Qt::PreciseTimer, &exitContext_,
                               [this] { exitProcess_(0); });
        });
    });
}

void UiViewController::VerifyCancel() {
    exitProcess_(0);
}
