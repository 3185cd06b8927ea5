// Sending the authentication of the chosen mode and showing its outcome.
#include <array>
#include <unordered_set>

#include "common/Log.h"
#include "login/AuthModes.h"
#include "login/MainThread.h"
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

// Each request is a plain function pointer to a static HttpInterface call; a mode is looked up by
// comparing its text with the press's mode.
constexpr std::array<WorkstationMode, 3> kWorkstationModes = {{
    {authmode::kDomain, &HttpInterface::ClientAuthenticationToServerByDomain, "domain auth fail",
     kDomainRefused},
    {authmode::kMac, &HttpInterface::ClientAuthenticationToServerByMac, "mac auth fail",
     kMacRefused},
    {authmode::kIp, &HttpInterface::ClientAuthenticationToServerByIP, "ip auth fail", kIpRefused},
}};

// Any code not named here, kSuccess among them, gets the text of the default branch.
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

// The typed mode checks the user name before the password and sends nothing while either is empty.
// For every request, kRefused becomes the mode's own refusal code, kNoReply becomes kNoConnection,
// and any other result becomes kSuccess.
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
        // For example, a reply of kNoReply yields kNoConnection, while any reply that is neither
        // kRefused nor kNoReply counts as kSuccess.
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
    // A mode that matches no row sends no request and reports success.
    return kSuccess;
}

void UiViewController::RefreshDisplay(int32_t code) {
    // The printer list is fetched and built here, outside the main-thread work; the main thread
    // only shows it, and only while the controls exist.
    auto printers = printerChoicesAfter(code);
    runOnMainThread(&lifetime_, [this, code, &printers] {
        if (hasControls()) {
            showResult(code, std::move(printers));
        }
    });
}

void UiViewController::showResult(int32_t code, std::optional<std::vector<std::string>> printers) {
    // Focus goes to the user name field for a missing name or a wrong password, and to the
    // password field for a missing password.
    if (code == kNoUserName || code == kWrongPassWord) {
        controls().makeFirstResponder(TextOutlet::UserName);
    } else if (code == kNoPassWord) {
        controls().makeFirstResponder(TextOutlet::UserPassWord);
    }
    // A null list leaves the printer choices as they were.
    if (printers) {
        controls().setItemsWithObjectValues(ListOutlet::SelectPrinter, std::move(*printers));
    }
    controls().setStringValue(TextOutlet::AuthMessageDisplay, messageOf(code));
}

std::optional<std::vector<std::string>> UiViewController::printerChoicesAfter(int32_t code) {
    const auto printers = HttpInterface::GetPrinterList();
    // Null unless the code counts as success and the server gave a list.
    if (!isTreatedAsSuccess(code) || !printers) {
        return std::nullopt;
    }
    // Card-swipe output first, then each named printer once, in the server's order.
    std::vector<std::string> choices{kCardSwipeEntry};
    // Seeded with the card-swipe entry, so a server printer of the same name is not listed twice;
    // server names A, B, A give the card-swipe entry, A, B.
    std::unordered_set<std::string> listed{kCardSwipeEntry};
    for (const nlohmann::json& record : *printers) {
        const auto id = record.find("id");
        const auto name = record.find("name");
        Log("id = %@", {id != record.end() ? std::optional(*id) : std::nullopt});
        Log("name = %@", {name != record.end() ? std::optional(*name) : std::nullopt});
        // Records without a string name are skipped, though their id and name were still logged
        // above.
        if (name != record.end() && name->is_string() &&
            listed.insert(name->get<std::string>()).second) {
            choices.push_back(name->get<std::string>());
        }
    }
    return choices;
}
