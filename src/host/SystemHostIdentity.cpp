#include "host/SystemHostIdentity.h"

#include <unistd.h>

#include "host/DomainUser.h"
#include "host/Ipv4Walk.h"
#include "host/MacAddress.h"

namespace host {

// The probes are free functions of the same names; qualified so that they are not this class's.
std::optional<std::string> SystemHostIdentity::GetMacAddress() {
    return host::GetMacAddress();
}

std::optional<std::string> SystemHostIdentity::getIpAddresses() {
    return host::getIpAddresses();
}

std::optional<DomainUser> SystemHostIdentity::GetDomainAndUserName() {
    return host::GetDomainAndUserName();
}

// The login name is the name the password database gives the real user id; empty without one.
std::string SystemHostIdentity::loginName() {
    const std::optional<Account> account = accountOf(getuid());
    return account ? account->name : std::string();
}

}  // namespace host
