// HttpInterface's questions about the workstation, answered by the installed host::HostIdentity.
#include "printservice/HttpInterface.h"

std::optional<std::string> HttpInterface::GetMacAddress() {
    return host::hostIdentity()->GetMacAddress();
}

std::optional<std::string> HttpInterface::getIpAddresses() {
    return host::hostIdentity()->getIpAddresses();
}

std::optional<host::DomainUser> HttpInterface::GetDomainAndUserName() {
    return host::hostIdentity()->GetDomainAndUserName();
}
