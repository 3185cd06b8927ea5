#pragma once

#include "host/HostIdentity.h"

namespace host {

// The workstation's identity as the operating system reports it, read afresh on every call.
class SystemHostIdentity : public HostIdentity {
public:
    std::optional<std::string> GetMacAddress() override;
    std::optional<std::string> getIpAddresses() override;
    std::optional<DomainUser> GetDomainAndUserName() override;
    std::string loginName() override;
};

}  // namespace host
