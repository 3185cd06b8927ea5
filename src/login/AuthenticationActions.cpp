// The Verify and Confirm buttons: checked and started on the main thread, authenticated on a task
// of their own so that the window keeps answering while the server is asked.
//
// A task is a function of its press alone; it reaches the controller only through TaskLink, whose
// hand-offs run on the main thread and only while the controller and its controls live. So no task
// can use a destroyed controller or view, and nothing has to wait for a task that is still blocked
// on the server (which could take the request bound): Cancel and the delayed exit end the process
// at once.
#include <QThread>
#include <QTimer>

#include "common/Log.h"
#include "host/HostIdentity.h"
#include "login/AuthModes.h"
#include "login/LoginState.h"
#include "login/MainThread.h"
#include "login/ResultCodes.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "printservice/ServerAddress.h"

namespace {

// The thread of one task. (QThread::create would pull std::call_once's thread-local state, and with
// it the dynamic loader, into the program's link.)
class TaskThread : public QThread {
public:
    explicit TaskThread(std::function<void()> task) : task_(std::move(task)) {}

private:
    void run() override { task_(); }

    std::function<void()> task_;
};

}  // namespace

bool UiViewController::TaskLink::show(const std::function<void(UiViewController&)>& work) const {
    bool shown = false;
    runOnMainThread(lifetime_, [this, &work, &shown] {
        // Checked on the main thread, where presses begin and the view is destroyed, so neither
        // can happen in between.
        shown = controller_->hasControls() && HttpInterface::isLatestPress(press_);
        if (shown) {
            work(*controller_);
        }
    });
    return shown;
}

bool UiViewController::TaskLink::refreshDisplay(int32_t code) const {
    auto printers = printerChoicesAfter(code);
    return show([code, &printers](UiViewController& controller) {
        controller.showResult(code, std::move(printers));
    });
}

std::optional<UiViewController::Press> UiViewController::pressOf(LoginControls& controls,
                                                                 uint64_t number) {
    const auto server = printservice::serverAddressOf(controls.stringValue(TextOutlet::ServerIP));
    if (!server) {
        return std::nullopt;
    }
    return Press{number, controls.objectValueOfSelectedItem(ListOutlet::AuthModeSelect), *server,
                 controls.stringValue(TextOutlet::UserName),
                 controls.stringValue(TextOutlet::UserPassWord)};
}

std::optional<UiViewController::Press> UiViewController::beginAuthentication(
    const char* statusText) {
    if (loginSaved_) {
        return std::nullopt;
    }
    controls().makeFirstResponder(std::nullopt);
    controls().setHidden(TextOutlet::AuthMessageDisplay, false);
    // Every press, even one refused here, makes the outcomes of earlier presses stale.
    auto press = pressOf(controls(), HttpInterface::beginPress());
    if (!press) {
        controls().makeFirstResponder(TextOutlet::ServerIP);
        controls().setStringValue(TextOutlet::AuthMessageDisplay, "请输入服务器地址");
        return std::nullopt;
    }
    controls().setStringValue(TextOutlet::AuthMessageDisplay, statusText);
    return press;
}

// A thread of its own for each task, as a task may block on its server for the request bound: a
// press never waits behind an earlier one, which a shared pool the size of the machine would make
// it do. The thread object deletes itself once the task has ended; the controller hears of the end
// only while it lives.
void UiViewController::startTask(std::function<void()> task) {
    QThread* thread = new TaskThread(std::move(task));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, &lifetime_, [this] { --activeTasks_; });
    ++activeTasks_;
    thread->start();
}

void UiViewController::verifyTask(const Press& press, const TaskLink& link) {
    const int32_t result = ClienAuth(press);
    if (!link.refreshDisplay(result)) {
        return;
    }
    if (result == resultcode::kSuccess) {
        link.show([](UiViewController& controller) {
            controller.controls().setStringValue(TextOutlet::AuthMessageDisplay, "打印机刷新成功");
        });
    }
}

void UiViewController::confirmTask(const Press& press, const TaskLink& link) {
    const int32_t result = ClienAuth(press);
    if (result != resultcode::kSuccess) {
        link.refreshDisplay(result);
        return;
    }
    // What the server accepted, with the printer chosen now: the user may pick one while waiting.
    SettingsValues values = acceptedValues(press);
    const bool current = link.show([&values](UiViewController& controller) {
        values.chosenPrinter = controller.controls().stringValue(ListOutlet::SelectPrinter);
        values.printers = HttpInterface::GetPrinterList();
    });
    if (!current) {
        return;
    }
    const bool saved = SaveDataToLocal(values);
    link.show([saved](UiViewController& controller) { controller.showSaveOutcome(saved); });
}

SettingsValues UiViewController::acceptedValues(const Press& press) {
    SettingsValues values{login::serverIPMode.get(),
                          press.mode,
                          press.server,
                          press.userName,
                          press.passWord,
                          HttpInterface::GetMacAddress(),
                          std::nullopt,
                          {},
                          {}};
    if (press.mode == authmode::kDomain) {
        values.domainUser = host::hostIdentity()->loginName();
    }
    return values;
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
    QTimer::singleShot(exitDelay_, Qt::PreciseTimer, &lifetime_, [this] { exitProcess_(0); });
}

void UiViewController::VerifyAuth() {
    if (const auto press = beginAuthentication("正在刷新打印机...")) {
        startTask(
            [press = *press, link = TaskLink(this, press->number)] { verifyTask(press, link); });
    }
}

void UiViewController::ConfirmButton() {
    if (const auto press = beginAuthentication("正在向服务器验证中...")) {
        startTask(
            [press = *press, link = TaskLink(this, press->number)] { confirmTask(press, link); });
    }
}

void UiViewController::VerifyCancel() {
    exitProcess_(0);
}
