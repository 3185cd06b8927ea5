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

// The domain user of a home folder whose group is `groupName`: the text in front of the first
// "\Domain" is the domain, provided the name holds "\Domain Users". Logs the group name, and why
// there is no domain user.
std::optional<DomainUser> domainUserOfGroup(const std::string& groupName,
                                            const std::string& userName);

// The domain user of an account, from the group of its home folder. Logs why there is none.
std::optional<DomainUser> domainUserOf(const std::optional<Account>& account);

// The domain user the process runs as, or null.
std::optional<DomainUser> GetDomainAndUserName();

}  // namespace host
