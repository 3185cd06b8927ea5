// The presses of Verify and Confirm: checked and started on the main thread, authenticated on the
// controller's pool so that the window keeps answering while the server is asked, and shown back on
// the main thread. A task is a function of its press alone and returns its outcome by value; its
// continuation runs on the main thread only while the controller lives, and shows the outcome only
// while its press is the latest.
#include <QtConcurrent/QtConcurrentRun>
#include <array>
#include <type_traits>
#include <unordered_set>

#include "common/Log.h"
#include "host/HostIdentity.h"
#include "login/AuthModes.h"
#include "login/ResultCodes.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "printservice/RequestResult.h"
#include "printservice/ServerAddress.h"

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

using namespace resultcode;
using printservice::kNoReply;
using printservice::kRefused;

namespace {

// QThreadPool hands a task to a thread it reuses under a lock inside Qt that ThreadSanitizer cannot
// see. These two state that order for it: what the main thread prepared before a task was started
// is written before the task reads it. They do nothing in other builds.
#if defined(__SANITIZE_THREAD__)
char handOffOrder;
void handOver() {
    __tsan_release(&handOffOrder);
}
void takeOver() {
    __tsan_acquire(&handOffOrder);
}
#else
void handOver() {}
void takeOver() {}
#endif

// The three modes that identify the workstation itself: the request, the line logged when the
// server refuses it, and the result code of that refusal.
struct WorkstationMode {
    AuthMode mode;
    printservice::AuthReply (printservice::PrintServerClient::*request)(
        const printservice::RequestTarget&) const;
    const char* refusalLine;
    int32_t refusalCode;
};

constexpr std::array<WorkstationMode, 3> kWorkstationModes = {{
    {AuthMode::Domain, &printservice::PrintServerClient::ClientAuthenticationToServerByDomain,
     "domain auth fail", kDomainRefused},
    {AuthMode::Mac, &printservice::PrintServerClient::ClientAuthenticationToServerByMac,
     "mac auth fail", kMacRefused},
    {AuthMode::Ip, &printservice::PrintServerClient::ClientAuthenticationToServerByIP,
     "ip auth fail", kIpRefused},
}};

// Card-swipe output first, then each named printer once, in the server's order; every record's id
// and name logged. Made on the task's thread, so that a long list costs the window one swap. Stops
// once *cancelled turns true: that outcome is never shown, and the exit waits for its task.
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
        case kWrongPassWord:
            return "用户名或密码错误";
        case kDomainRefused:
            return "域名验证失败";
        case kMacRefused:
            return "Mac地址验证失败";
        case kIpRefused:
            return "IP地址验证失败";
        case kNoConnection:
            return "连接服务器失败";
        default:
            return "验证成功";
    }
}

}  // namespace

UiViewController::Outcome UiViewController::ClienAuth(const Press& press,
                                                      const std::atomic<bool>* cancelled) const {
    // Recorded as the current server, but the request goes to this press's server whatever another
    // press records meanwhile.
    HttpInterface::SetServerIp(press.server);
    const printservice::RequestTarget target{press.server, cancelled};
    const auto outcomeOf = [](const printservice::AuthReply& reply, int32_t refusalCode) {
        if (reply.result == kRefused) {
            return Outcome{refusalCode, nullptr, {}};
        }
        return reply.result == kNoReply ? Outcome{kNoConnection, nullptr, {}}
                                        : Outcome{kSuccess, reply.printers, {}};
    };
    if (press.mode == AuthMode::UserPassword) {
        if (press.userName.empty()) {
            return {kNoUserName, nullptr, {}};
        }
        if (press.passWord.empty()) {
            return {kNoPassWord, nullptr, {}};
        }
        const auto reply = client_.ClientAuthenticationToServerByUserNameAndPassWord(
            press.userName, press.passWord, target);
        if (reply.result == kRefused) {
            Log("Printer %@", {"passwd auth fail"});
        }
        return outcomeOf(reply, kWrongPassWord);
    }
    for (const WorkstationMode& candidate : kWorkstationModes) {
        if (press.mode == candidate.mode) {
            const auto reply = (client_.*candidate.request)(target);
            if (reply.result == kRefused) {
                Log(candidate.refusalLine);
            }
            return outcomeOf(reply, candidate.refusalCode);
        }
    }
    // No request: the printers in force stay.
    return {kSuccess, press.printers, {}};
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

std::optional<UiViewController::Press> UiViewController::pressNow(uint64_t number) {
    const auto server = printservice::serverAddressOf(controls().stringValue(TextOutlet::ServerIP));
    if (!server) {
        return std::nullopt;
    }
    const auto caption = controls().objectValueOfSelectedItem(ListOutlet::AuthModeSelect);
    return Press{number,
                 caption ? authmode::modeOf(*caption) : std::nullopt,
                 *server,
                 controls().stringValue(TextOutlet::UserName),
                 controls().stringValue(TextOutlet::UserPassWord),
                 serverIPMode_,
                 printers_};
}

SettingsValues UiViewController::acceptedValues(const Press& press) const {
    SettingsValues values{press.serverIPMode,
                          press.mode,
                          press.server,
                          press.userName,
                          press.passWord,
                          client_.identity().GetMacAddress(),
                          std::nullopt,
                          {},
                          {}};
    if (press.mode == AuthMode::Domain) {
        values.domainUser = client_.identity().loginName();
    }
    return values;
}

void UiViewController::acceptPrinters(std::shared_ptr<const nlohmann::json> printers) {
    printers_ = std::move(printers);
    HttpInterface::SetPrinterList(printers_);
}

bool UiViewController::shows(uint64_t press) const {
    return press == latestPress_ && hasControls();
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
    if (latestCancelled_) {
        latestCancelled_->store(true);
        latestCancelled_.reset();
    }
    auto press = pressNow(++latestPress_);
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
    latestCancelled_ = std::make_shared<std::atomic<bool>>(false);
    return press;
}

template <typename Work, typename Shown>
void UiViewController::runTask(Work work, Shown shown) {
    using Result = std::invoke_result_t<Work>;
    ++activeTasks_;
    handOver();
    QtConcurrent::run(&pool_, [work = std::move(work)]() mutable {
        takeOver();
        return work();
    }).then(this, [this, shown = std::move(shown)](Result result) mutable {
        --activeTasks_;
        if (!closing_) {
            shown(std::move(result));
        }
    });
}

void UiViewController::VerifyAuth() {
    const auto press = beginAuthentication("正在刷新打印机...");
    if (!press) {
        return;
    }
    runTask(
        [this, press = *press, cancelled = latestCancelled_] {
            Outcome outcome = ClienAuth(press, cancelled.get());
            if (isTreatedAsSuccess(outcome.code) && outcome.printers) {
                outcome.choices = printerChoicesOf(*outcome.printers, *cancelled);
            }
            return outcome;
        },
        [this, number = press->number](Outcome outcome) {
            if (!shows(number)) {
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
    const auto press = beginAuthentication("正在向服务器验证中...");
    if (!press) {
        return;
    }
    struct Accepted {
        Outcome outcome;
        SettingsValues values;
    };
    runTask(
        [this, press = *press, cancelled = latestCancelled_] {
            Accepted accepted{ClienAuth(press, cancelled.get()), {}};
            if (accepted.outcome.code == kSuccess) {
                accepted.values = acceptedValues(press);
            }
            return accepted;
        },
        [this, number = press->number](Accepted accepted) {
            if (!shows(number)) {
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
            runTask([this, values = std::move(accepted.values)] { return SaveDataToLocal(values); },
                    [this, number](bool saved) {
                        if (shows(number)) {
                            showSaveOutcome(saved);
                        }
                    });
        });
}
