#pragma once

#include "host/HostIdentity.h"

// A workstation identity that tests choose; an empty member stands for a probe that fails.
struct FixedHostIdentity : host::HostIdentity {
    std::optional<std::string> mac;
    std::optional<std::string> ip;
    std::optional<host::DomainUser> domainUser;
    std::string login = "alice";

    std::optional<std::string> GetMacAddress() override { return mac; }
    std::optional<std::string> getIpAddresses() override { return ip; }
    std::optional<host::DomainUser> GetDomainAndUserName() override { return domainUser; }
    std::string loginName() override { return login; }
};
