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
    ArgumentMap arguments;
    arguments["username"] = userName;
    arguments["pwd"] = passWord;
    addMac(arguments);
    const auto reply = HttpGet(kUserPasswordTexts.name, arguments);
    Log("dic = %@", {reply});
    return interpretReply(reply, kUserPasswordTexts);
}

int32_t HttpInterface::ClientAuthenticationToServerByDomain() {
    const auto identity = GetDomainAndUserName();
    if (!identity) {
        return kRefused;
    }
    ArgumentMap arguments;
    arguments["domain"] = identity->DomainName;
    arguments["domainUser"] = identity->UserName;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    return interpretReply(HttpGet(kDomainTexts.name, arguments), kDomainTexts);
}

int32_t HttpInterface::ClientAuthenticationToServerByMac() {
    ArgumentMap arguments;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    const auto reply = HttpGet(kMacTexts.name, arguments);
    Log("%@", {reply});
    return interpretReply(reply, kMacTexts);
}

int32_t HttpInterface::ClientAuthenticationToServerByIP() {
    ArgumentMap arguments;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    const auto reply = HttpGet(kIpTexts.name, arguments);
    Log("%@", {reply});
    return interpretReply(reply, kIpTexts);
}
