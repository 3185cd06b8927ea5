#pragma once

#include <optional>
#include <string>

namespace host {

// The domain user of the workstation: the login name and the domain part of the home folder's
// group name (the text in front of "\Domain" in a group such as CORP\Domain Users, or the domain
// of winbind's and SSSD's names of that group).
struct DomainUser {
    std::string UserName;
    std::string DomainName;
};

// Who and where the workstation is. The program asks the operating system (SystemHostIdentity);
// tests give the controller and the print server client a fixed identity instead.
class HostIdentity {
public:
    virtual ~HostIdentity() = default;
    virtual std::optional<std::string> GetMacAddress() = 0;
    virtual std::optional<std::string> getIpAddresses() = 0;
    virtual std::optional<DomainUser> GetDomainAndUserName() = 0;
    // The login name of the user the process runs as.
    virtual std::string loginName() = 0;
};

}  // namespace host
