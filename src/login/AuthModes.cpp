/*
 * Holds the table of the four login modes that loginModes and loginModeOf hand out. Each row pairs
 * a caption and field label with a lambda that reads the workstation's value from HostIdentity
 * (null for the typed mode). It also holds a captureless lambda that sends the mode's request
 * through PrintServerClient. Only the user-name mode forwards the typed name and password; the
 * other requests ignore them. loginModeOf searches linearly by exact caption and returns a pointer
 * into the static table, which stays valid for the whole program.
 */
#include "login/AuthModes.h"

#include <array>

#include "login/ResultCodes.h"

namespace {

using printservice::AuthReply;
using printservice::PrintServerClient;
using printservice::RequestTarget;

// Only the domain row sets savesDomain.
constexpr std::array<LoginMode, 4> kLoginModes = {{
    {"用户名密码", "用户名：", nullptr, nullptr,
     [](const PrintServerClient& client, const std::string& userName, const std::string& passWord,
        const RequestTarget& target) {
         return client.ClientAuthenticationToServerByUserNameAndPassWord(userName, passWord,
                                                                         target);
     },
     "Printer passwd auth fail", resultcode::kWrongPassWord, "用户名或密码错误", false},
    {"域名", "域名：",
     [](host::HostIdentity& identity) -> std::optional<std::string> {
         const auto domainUser = identity.GetDomainAndUserName();
         // Only the domain part is shown; null when the workstation reports none, in which case
         // the row's noWorkstationValue text applies.
         return domainUser ? std::optional(domainUser->DomainName) : std::nullopt;
     },
     "域名不存在",
     [](const PrintServerClient& client, const std::string&, const std::string&,
        const RequestTarget& target) {
         return client.ClientAuthenticationToServerByDomain(target);
     },
     "domain auth fail", resultcode::kDomainRefused, "域名验证失败", true},
    {"Mac地址", "Mac地址：", [](host::HostIdentity& identity) { return identity.GetMacAddress(); },
     "获取mac地址失败",
     [](const PrintServerClient& client, const std::string&, const std::string&,
        const RequestTarget& target) { return client.ClientAuthenticationToServerByMac(target); },
     "mac auth fail", resultcode::kMacRefused, "Mac地址验证失败", false},
    {"IP地址", "IP地址：", [](host::HostIdentity& identity) { return identity.getIpAddresses(); },
     "无网络连接",
     [](const PrintServerClient& client, const std::string&, const std::string&,
        const RequestTarget& target) { return client.ClientAuthenticationToServerByIP(target); },
     "ip auth fail", resultcode::kIpRefused, "IP地址验证失败", false},
}};

}  // namespace

std::span<const LoginMode> loginModes() {
    return kLoginModes;
}

const LoginMode* loginModeOf(std::string_view caption) {
    for (const LoginMode& mode : kLoginModes) {
        if (caption == mode.caption) {
            return &mode;
        }
    }
    return nullptr;
}
