#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/HostIdentity.h"

namespace host {

// What the password database says about a user: the login name and the home folder.
struct Account {
    std::string name;
    std::string home;
};

// The password entry of a user id, or null.
std::optional<Account> accountOf(uid_t uid);

// The name of a group; a group id without an entry gives its decimal text, taken as a signed
// 32-bit number (4294967295 gives "-1").
std::string gid_to_name(std::uint32_t gid);

// The domain a directory integration of Linux gives the domain users' group, and which one names
// it so: winbind's "CORP\domain users" in any case (the text in front of the first "\domain" in a
// name that holds "\domain users", case ignored), or SSSD's "domain users@corp.example.com" (the
// domain after the "@", as the system writes it).
struct LinuxGroupDomain {
    std::string form;  // "winbind" or "SSSD"
    std::string domain;
};
std::optional<LinuxGroupDomain> domainOfLinuxGroupName(const std::string& groupName);

// The domain user of a home folder whose group is `groupName`: the text in front of the first
// "\Domain" is the domain, provided the name holds "\Domain Users"; else the domain of a Linux
// form of that group name. Logs the group name, why the first rule found none, and the Linux form
// recognised.
std::optional<DomainUser> domainUserOfGroup(const std::string& groupName,
                                            const std::string& userName);

// The domain user of an account, from the group of its home folder. Logs why there is none.
std::optional<DomainUser> domainUserOf(const std::optional<Account>& account);

// The domain user the process runs as, or null.
std::optional<DomainUser> GetDomainAndUserName();

}  // namespace host
