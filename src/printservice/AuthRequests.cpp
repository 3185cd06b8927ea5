#include "common/Log.h"
#include "printservice/HttpInterface.h"
#include "printservice/ReplyInterpretation.h"

using printservice::interpretReply;
using printservice::kDomainTexts;
using printservice::kIpTexts;
using printservice::kMacTexts;
using printservice::kRefused;
using printservice::kUserPasswordTexts;

namespace {

// A workstation without a readable MAC address still asks; the server sees an empty value.
void addMac(ArgumentMap& arguments) {
    arguments["mac"] = HttpInterface::GetMacAddress().value_or("");
}

}  // namespace

int32_t HttpInterface::ClientAuthenticationToServerByUserNameAndPassWord(
    const std::string& userName, const std::string& passWord) {
    return ClientAuthenticationToServerByUserNameAndPassWord(userName, passWord, recordedTarget());
}

int32_t HttpInterface::ClientAuthenticationToServerByUserNameAndPassWord(
    const std::string& userName, const std::string& passWord, const RequestTarget& target) {
    ArgumentMap arguments;
    arguments["username"] = userName;
    arguments["pwd"] = passWord;
    addMac(arguments);
    const auto reply = HttpGet(kUserPasswordTexts.name, arguments, target.server);
    Log("dic = %@", {reply});
    return interpretReply(reply, kUserPasswordTexts, target.press);
}

int32_t HttpInterface::ClientAuthenticationToServerByDomain() {
    return ClientAuthenticationToServerByDomain(recordedTarget());
}

int32_t HttpInterface::ClientAuthenticationToServerByDomain(const RequestTarget& target) {
    const auto identity = GetDomainAndUserName();
    if (!identity) {
        return kRefused;
    }
    ArgumentMap arguments;
    arguments["domain"] = identity->DomainName;
    arguments["domainUser"] = identity->UserName;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    return interpretReply(HttpGet(kDomainTexts.name, arguments, target.server), kDomainTexts,
                          target.press);
}

int32_t HttpInterface::ClientAuthenticationToServerByMac() {
    return ClientAuthenticationToServerByMac(recordedTarget());
}

int32_t HttpInterface::ClientAuthenticationToServerByMac(const RequestTarget& target) {
    ArgumentMap arguments;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    const auto reply = HttpGet(kMacTexts.name, arguments, target.server);
    Log("%@", {reply});
    return interpretReply(reply, kMacTexts, target.press);
}

int32_t HttpInterface::ClientAuthenticationToServerByIP() {
    return ClientAuthenticationToServerByIP(recordedTarget());
}

int32_t HttpInterface::ClientAuthenticationToServerByIP(const RequestTarget& target) {
    ArgumentMap arguments;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    const auto reply = HttpGet(kIpTexts.name, arguments, target.server);
    Log("%@", {reply});
    return interpretReply(reply, kIpTexts, target.press);
}
