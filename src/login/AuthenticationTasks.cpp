// The presses of Verify and Confirm: checked and started on the main thread, authenticated on the
// pool of the controller's PressTasks so that the window keeps answering while the server is
// asked, and shown back on the main thread. A job is a value of its press alone (the press, a copy
// of the print server client, the press's cancel flag) and returns its outcome by value; only the
// latest press's outcomes are shown.
#include <unordered_set>

#include "common/Log.h"
#include "host/HostIdentity.h"
#include "login/AuthModes.h"
#include "login/ResultCodes.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "printservice/RequestResult.h"
#include "printservice/ServerAddress.h"

using namespace resultcode;
using printservice::kNoReply;
using printservice::kRefused;

namespace {

// Card-swipe output first, then each named printer once, in the server's order; every record's id
// and name logged. Made on the job's thread, so that a long list costs the window one swap. Stops
// once cancelled turns true: that outcome is never shown, and the exit waits for its job.
std::vector<std::string> printerChoicesOf(const nlohmann::json& printers,
                                          const std::atomic<bool>& cancelled) {
    std::vector<std::string> choices{kCardSwipeEntry};
    std::unordered_set<std::string> listed{kCardSwipeEntry};
    for (const nlohmann::json& record : printers) {
        if (cancelled.load(std::memory_order_relaxed)) {
            break;
        }
        const auto id = record.find("id");
        const auto name = record.find("name");
        Log("id = %@", {id != record.end() ? std::optional(*id) : std::nullopt});
        Log("name = %@", {name != record.end() ? std::optional(*name) : std::nullopt});
        if (name != record.end() && name->is_string() &&
            listed.insert(name->get<std::string>()).second) {
            choices.push_back(name->get<std::string>());
        }
    }
    return choices;
}

const char* messageOf(int32_t code) {
    switch (code) {
        case kNoUserName:
            return "请输入用户名";
        case kNoPassWord:
            return "请输入密码";
        case kNoConnection:
            return "连接服务器失败";
        default:
            break;
    }
    for (const LoginMode& mode : loginModes()) {
        if (code == mode.refusalCode) {
            return mode.refusalMessage;
        }
    }
    return "验证成功";
}

}  // namespace

UiViewController::Outcome UiViewController::ClienAuth(const Press& press,
                                                      const printservice::PrintServerClient& client,
                                                      const std::atomic<bool>* cancelled) {
    // Recorded as the current server, but the request goes to this press's server whatever another
    // press records meanwhile.
    HttpInterface::SetServerIp(press.server);
    if (!press.mode) {
        // No request: the printers in force stay.
        return {kSuccess, press.printers, {}};
    }
    const LoginMode& mode = *press.mode;
    if (mode.typed()) {
        if (press.userName.empty()) {
            return {kNoUserName, nullptr, {}};
        }
        if (press.passWord.empty()) {
            return {kNoPassWord, nullptr, {}};
        }
    }
    const auto reply = mode.request(client, press.userName, press.passWord,
                                    printservice::RequestTarget{press.server, cancelled});
    if (reply.result == kRefused) {
        Log("%@", {mode.refusalLine});
        return {mode.refusalCode, nullptr, {}};
    }
    return reply.result == kNoReply ? Outcome{kNoConnection, nullptr, {}}
                                    : Outcome{kSuccess, reply.printers, {}};
}

void UiViewController::RefreshDisplay(Outcome outcome) {
    const int32_t code = outcome.code;
    if (code == kNoUserName || code == kWrongPassWord) {
        controls().makeFirstResponder(TextOutlet::UserName);
    } else if (code == kNoPassWord) {
        controls().makeFirstResponder(TextOutlet::UserPassWord);
    }
    if (!outcome.choices.empty()) {
        controls().setItemsWithObjectValues(ListOutlet::SelectPrinter, std::move(outcome.choices));
    }
    controls().setStringValue(TextOutlet::AuthMessageDisplay, messageOf(code));
}

std::optional<UiViewController::Press> UiViewController::pressNow() const {
    const auto server = printservice::serverAddressOf(controls().stringValue(TextOutlet::ServerIP));
    if (!server) {
        return std::nullopt;
    }
    const auto caption = controls().objectValueOfSelectedItem(ListOutlet::AuthModeSelect);
    return Press{caption ? loginModeOf(*caption) : nullptr,
                 *server,
                 controls().stringValue(TextOutlet::UserName),
                 controls().stringValue(TextOutlet::UserPassWord),
                 serverIPMode_,
                 printers_};
}

SettingsValues UiViewController::acceptedValues(const Press& press, host::HostIdentity& identity) {
    SettingsValues values{
        press.serverIPMode,
        press.mode ? std::optional<std::string>(press.mode->caption) : std::nullopt,
        press.server,
        press.userName,
        press.passWord,
        identity.GetMacAddress(),
        std::nullopt,
        {},
        {}};
    if (press.mode && press.mode->savesDomain) {
        values.domainUser = identity.loginName();
    }
    return values;
}

void UiViewController::acceptPrinters(std::shared_ptr<const nlohmann::json> printers) {
    printers_ = std::move(printers);
    HttpInterface::SetPrinterList(printers_);
}

std::optional<UiViewController::Press> UiViewController::beginAuthentication(
    const char* statusText) {
    if (loginSaved_) {
        return std::nullopt;
    }
    controls().makeFirstResponder(std::nullopt);
    controls().setHidden(TextOutlet::AuthMessageDisplay, false);
    // Every press, even one refused here, makes the outcomes of earlier presses stale: their
    // requests need not wait any longer.
    tasks_.beginPress();
    auto press = pressNow();
    if (!press) {
        // An address that was typed but names no server is told apart from a missing one.
        const bool missing =
            printservice::namesNoAddress(controls().stringValue(TextOutlet::ServerIP));
        controls().makeFirstResponder(TextOutlet::ServerIP);
        controls().setStringValue(TextOutlet::AuthMessageDisplay,
                                  missing ? "请输入服务器地址" : "服务器地址格式不正确");
        return std::nullopt;
    }
    controls().setStringValue(TextOutlet::AuthMessageDisplay, statusText);
    return press;
}

void UiViewController::VerifyAuth() {
    auto press = beginAuthentication("正在刷新打印机...");
    if (!press) {
        return;
    }
    tasks_.run(
        [press = std::move(*press), client = client_, cancelled = tasks_.cancelFlag()] {
            Outcome outcome = ClienAuth(press, client, cancelled.get());
            if (isTreatedAsSuccess(outcome.code) && outcome.printers) {
                outcome.choices = printerChoicesOf(*outcome.printers, *cancelled);
            }
            return outcome;
        },
        [this](Outcome outcome) {
            if (!hasControls()) {
                return;
            }
            const bool accepted = outcome.code == kSuccess;
            if (accepted) {
                acceptPrinters(outcome.printers);
            }
            RefreshDisplay(std::move(outcome));
            if (accepted) {
                controls().setStringValue(TextOutlet::AuthMessageDisplay, "打印机刷新成功");
            }
        });
}

void UiViewController::ConfirmButton() {
    auto press = beginAuthentication("正在向服务器验证中...");
    if (!press) {
        return;
    }
    struct Accepted {
        Outcome outcome;
        SettingsValues values;
    };
    tasks_.run(
        [press = std::move(*press), client = client_, cancelled = tasks_.cancelFlag()] {
            Accepted accepted{ClienAuth(press, client, cancelled.get()), {}};
            if (accepted.outcome.code == kSuccess) {
                accepted.values = acceptedValues(press, client.identity());
            }
            return accepted;
        },
        [this](Accepted accepted) {
            if (!hasControls()) {
                return;
            }
            if (accepted.outcome.code != kSuccess) {
                RefreshDisplay(std::move(accepted.outcome));
                return;
            }
            acceptPrinters(accepted.outcome.printers);
            // What the server accepted, with the printer chosen now: the user may pick one while
            // waiting.
            accepted.values.chosenPrinter = controls().stringValue(ListOutlet::SelectPrinter);
            accepted.values.printers = std::move(accepted.outcome.printers);
            tasks_.run(
                [store = store_, values = std::move(accepted.values)] {
                    return SaveDataToLocal(store, values);
                },
                [this](bool saved) {
                    if (hasControls()) {
                        showSaveOutcome(saved);
                    }
                });
        });
}
