// Sending the authentication of the chosen mode and showing its outcome.
#include <array>

#include "common/Log.h"
#include "login/AuthModes.h"
#include "login/ResultCodes.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "printservice/RequestResult.h"

using namespace resultcode;
using printservice::kNoReply;
using printservice::kRefused;

namespace {

// The three modes that identify the workstation itself: the request, the line logged when the
// server refuses it, and the result code of that refusal.
struct WorkstationMode {
    const char* mode;
    int32_t (*request)(const HttpInterface::RequestTarget&);
    const char* refusalLine;
    int32_t refusalCode;
};

constexpr std::array<WorkstationMode, 3> kWorkstationModes = {{
    {authmode::kDomain, &HttpInterface::ClientAuthenticationToServerByDomain, "domain auth fail",
     kDomainRefused},
    {authmode::kMac, &HttpInterface::ClientAuthenticationToServerByMac, "mac auth fail",
     kMacRefused},
    {authmode::kIp, &HttpInterface::ClientAuthenticationToServerByIP, "ip auth fail", kIpRefused},
}};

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

int32_t UiViewController::ClienAuth(const Press& press) {
    // Recorded as the current server, but the request goes to this press's server whatever another
    // press records meanwhile.
    HttpInterface::SetServerIp(press.server);
    const HttpInterface::RequestTarget target{press.server, press.number};
    if (press.mode == authmode::kUserPassword) {
        if (press.userName.empty()) {
            return kNoUserName;
        }
        if (press.passWord.empty()) {
            return kNoPassWord;
        }
        const int32_t result = HttpInterface::ClientAuthenticationToServerByUserNameAndPassWord(
            press.userName, press.passWord, target);
        if (result == kRefused) {
            Log("Printer %@", {"passwd auth fail"});
            return kWrongPassWord;
        }
        return result == kNoReply ? kNoConnection : kSuccess;
    }
    for (const WorkstationMode& candidate : kWorkstationModes) {
        if (press.mode == candidate.mode) {
            const int32_t result = candidate.request(target);
            if (result == kRefused) {
                Log(candidate.refusalLine);
                return candidate.refusalCode;
            }
            return result == kNoReply ? kNoConnection : kSuccess;
        }
    }
    return kSuccess;
}

void UiViewController::RefreshDisplay(int32_t code) {
    const char* message = messageOf(code);
    if (code == kNoUserName || code == kWrongPassWord) {
        controls_.makeFirstResponder(Outlet::UserName);
    } else if (code == kNoPassWord) {
        controls_.makeFirstResponder(Outlet::UserPassWord);
    }
    if (isTreatedAsSuccess(code)) {
        refillPrinters();
    }
    controls_.setStringValue(Outlet::AuthMessageDisplay, message);
}

void UiViewController::refillPrinters() {
    const auto printers = HttpInterface::GetPrinterList();
    if (!printers) {
        return;
    }
    controls_.removeAllItems(Outlet::SelectPrinter);
    controls_.addItemWithObjectValue(Outlet::SelectPrinter, kCardSwipeEntry);
    for (const nlohmann::json& record : *printers) {
        const auto id = record.find("id");
        const auto name = record.find("name");
        Log("id = %@", {id != record.end() ? std::optional(*id) : std::nullopt});
        Log("name = %@", {name != record.end() ? std::optional(*name) : std::nullopt});
        if (name != record.end() && name->is_string() &&
            !controls_.doesContain(Outlet::SelectPrinter, name->get<std::string>())) {
            controls_.addItemWithObjectValue(Outlet::SelectPrinter, name->get<std::string>());
        }
    }
}
