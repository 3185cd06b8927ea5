/*
 * Builds the print server's four authentication requests: by user name and password, by domain, by
 * MAC and by IP. Each gathers its arguments, always including the workstation's MAC, and sends
 * them with HttpGet to the given target under the name from its mode's texts. interpretReply then
 * turns the reply into an AuthReply using those same texts.
 */
#include "common/Log.h"
#include "printservice/PrintServerClient.h"
#include "printservice/ReplyInterpretation.h"

namespace printservice {

// A workstation without a readable MAC address still asks; the server sees an empty value.
void PrintServerClient::addMac(ArgumentMap& arguments) const {
    arguments["mac"] = identity_->GetMacAddress().value_or("");
}

AuthReply PrintServerClient::ClientAuthenticationToServerByUserNameAndPassWord(
    const std::string& userName, const std::string& passWord, const RequestTarget& target) const {
    ArgumentMap arguments;
    arguments["username"] = userName;
    arguments["pwd"] = passWord;
    addMac(arguments);
    const auto reply = HttpGet(kUserPasswordTexts.name, arguments, target);
    // The reply is logged here, not the arguments, which hold the password.
    Log("dic = %@", {reply});
    return interpretReply(reply, kUserPasswordTexts);
}

AuthReply PrintServerClient::ClientAuthenticationToServerByDomain(
    const RequestTarget& target) const {
    const auto domainUser = identity_->GetDomainAndUserName();
    // Without a domain and user name the server is not asked at all: the result is kRefused with
    // no printers.
    if (!domainUser) {
        return {kRefused, nullptr};
    }
    ArgumentMap arguments;
    arguments["domain"] = domainUser->DomainName;
    arguments["domainUser"] = domainUser->UserName;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    return interpretReply(HttpGet(kDomainTexts.name, arguments, target), kDomainTexts);
}

AuthReply PrintServerClient::ClientAuthenticationToServerByMac(const RequestTarget& target) const {
    ArgumentMap arguments;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    const auto reply = HttpGet(kMacTexts.name, arguments, target);
    Log("%@", {reply});
    return interpretReply(reply, kMacTexts);
}

AuthReply PrintServerClient::ClientAuthenticationToServerByIP(const RequestTarget& target) const {
    ArgumentMap arguments;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    const auto reply = HttpGet(kIpTexts.name, arguments, target);
    Log("%@", {reply});
    return interpretReply(reply, kIpTexts);
}

}  // namespace printservice
