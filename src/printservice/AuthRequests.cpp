#include "common/Log.h"
#include "printservice/HttpInterface.h"
#include "printservice/ReplyInterpretation.h"

using printservice::AuthReply;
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

// A request sent to the recorded server: its accepted printer records become the printer list.
int32_t keepingPrinters(const AuthReply& reply) {
    if (reply.result == printservice::kAccepted) {
        HttpInterface::SetPrinterList(reply.printers);
    }
    return reply.result;
}

}  // namespace

int32_t HttpInterface::ClientAuthenticationToServerByUserNameAndPassWord(
    const std::string& userName, const std::string& passWord) {
    return keepingPrinters(
        ClientAuthenticationToServerByUserNameAndPassWord(userName, passWord, recordedTarget()));
}

AuthReply HttpInterface::ClientAuthenticationToServerByUserNameAndPassWord(
    const std::string& userName, const std::string& passWord, const RequestTarget& target) {
    ArgumentMap arguments;
    arguments["username"] = userName;
    arguments["pwd"] = passWord;
    addMac(arguments);
    const auto reply = HttpGet(kUserPasswordTexts.name, arguments, target);
    Log("dic = %@", {reply});
    return interpretReply(reply, kUserPasswordTexts);
}

int32_t HttpInterface::ClientAuthenticationToServerByDomain() {
    return keepingPrinters(ClientAuthenticationToServerByDomain(recordedTarget()));
}

AuthReply HttpInterface::ClientAuthenticationToServerByDomain(const RequestTarget& target) {
    const auto identity = GetDomainAndUserName();
    if (!identity) {
        return {kRefused, nullptr};
    }
    ArgumentMap arguments;
    arguments["domain"] = identity->DomainName;
    arguments["domainUser"] = identity->UserName;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    return interpretReply(HttpGet(kDomainTexts.name, arguments, target), kDomainTexts);
}

int32_t HttpInterface::ClientAuthenticationToServerByMac() {
    return keepingPrinters(ClientAuthenticationToServerByMac(recordedTarget()));
}

AuthReply HttpInterface::ClientAuthenticationToServerByMac(const RequestTarget& target) {
    ArgumentMap arguments;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    const auto reply = HttpGet(kMacTexts.name, arguments, target);
    Log("%@", {reply});
    return interpretReply(reply, kMacTexts);
}

int32_t HttpInterface::ClientAuthenticationToServerByIP() {
    return keepingPrinters(ClientAuthenticationToServerByIP(recordedTarget()));
}

AuthReply HttpInterface::ClientAuthenticationToServerByIP(const RequestTarget& target) {
    ArgumentMap arguments;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    const auto reply = HttpGet(kIpTexts.name, arguments, target);
    Log("%@", {reply});
    return interpretReply(reply, kIpTexts);
}
