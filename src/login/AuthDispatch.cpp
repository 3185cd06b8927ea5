// Sending the authentication of the chosen mode and showing its outcome.
#include <array>
#include <unordered_set>

#include "common/Log.h"
#include "login/AuthModes.h"
#include "login/MainThread.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"

namespace {

constexpr int32_t kRefused = -2;
constexpr int32_t kNoReply = -1;

// The three modes that identify the workstation itself: the request, the line logged when the
// server refuses it, and the result code of that refusal.
struct WorkstationMode {
    const char* mode;
    int32_t (*request)();
    const char* refusalLine;
    int32_t refusalCode;
};

constexpr std::array<WorkstationMode, 3> kWorkstationModes = {{
    {authmode::kDomain, &HttpInterface::ClientAuthenticationToServerByDomain, "domain auth fail",
     -4},
    {authmode::kMac, &HttpInterface::ClientAuthenticationToServerByMac, "mac auth fail", -5},
    {authmode::kIp, &HttpInterface::ClientAuthenticationToServerByIP, "ip auth fail", -6},
}};

const char* messageOf(int32_t code) {
    switch (code) {
        case -1:
            return "请输入用户名";
        case -2:
            return "请输入密码";
        case -3:
            return "用户名或密码错误";
        case -4:
            return "域名验证失败";
        case -5:
            return "Mac地址验证失败";
        case -6:
            return "IP地址验证失败";
        case -7:
            return "连接服务器失败";
        default:
            return "验证成功";
    }
}

}  // namespace

int32_t UiViewController::ClienAuth(const std::optional<std::string>& mode,
                                    const TypedValues& typed) {
    HttpInterface::SetServerIp(typed.server);
    if (mode == authmode::kUserPassword) {
        if (typed.userName.empty()) {
            return -1;
        }
        if (typed.passWord.empty()) {
            return -2;
        }
        const int32_t result = HttpInterface::ClientAuthenticationToServerByUserNameAndPassWord(
            typed.userName, typed.passWord);
        if (result == kRefused) {
            Log("Printer %@", {"passwd auth fail"});
            return -3;
        }
        return result == kNoReply ? -7 : 0;
    }
    for (const WorkstationMode& candidate : kWorkstationModes) {
        if (mode == candidate.mode) {
            const int32_t result = candidate.request();
            if (result == kRefused) {
                Log(candidate.refusalLine);
                return candidate.refusalCode;
            }
            return result == kNoReply ? -7 : 0;
        }
    }
    return 0;
}

void UiViewController::RefreshDisplay(int32_t code) {
    // The new printer list is made where RefreshDisplay is called (the task thread): the main
    // thread only swaps it in, in one step however many printers the server sent.
    auto printers = code < -7 || code > -1 ? printerChoices() : std::nullopt;
    runOnMainThread([this, code, &printers] {
        const char* message = messageOf(code);
        if (code == -1 || code == -3) {
            controls_.makeFirstResponder(Outlet::UserName);
        } else if (code == -2) {
            controls_.makeFirstResponder(Outlet::UserPassWord);
        }
        if (printers) {
            controls_.setItemsWithObjectValues(Outlet::SelectPrinter, std::move(*printers));
        }
        controls_.setStringValue(Outlet::AuthMessageDisplay, message);
    });
}

std::optional<std::vector<std::string>> UiViewController::printerChoices() {
    const auto printers = HttpInterface::GetPrinterList();
    if (!printers) {
        return std::nullopt;
    }
    // Card-swipe output first, then each named printer once, in the server's order.
    std::vector<std::string> choices{kCardSwipeEntry};
    std::unordered_set<std::string> listed{kCardSwipeEntry};
    for (const nlohmann::json& record : *printers) {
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
