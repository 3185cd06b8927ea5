/*
 * Finds the domain user of the running process. GetDomainAndUserName looks up the process uid in
 * the password database, stats the home folder and names the folder's group. domainUserOfGroup
 * then takes the domain from that group name, first by a case-sensitive "\Domain Users" rule and
 * then by the winbind and SSSD forms. lookUp wraps getpwuid_r and getgrgid_r so that each lookup
 * owns its buffer. Each stage logs where the chain stops.
 */
#include "host/DomainUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "common/Log.h"

namespace host {

namespace {

// Runs a reentrant lookup of the user or group database, growing the buffer until the entry fits,
// and hands the entry found (or null) to `take` while the buffer still holds its texts.
template <typename Entry, typename Id, typename Take>
auto lookUp(int (*lookup)(Id, Entry*, char*, std::size_t, Entry**), Id id, Take take) {
    // The buffer starts at 1024 bytes and doubles on each ERANGE: 2048, 4096 and so on. Any other
    // error or a missing entry ends the loop with found null.
    std::vector<char> buffer(1024);
    Entry entry{};
    Entry* found = nullptr;
    while (lookup(id, &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    // The entry's texts point into buffer, so take must copy what it needs before this function
    // returns.
    return take(found);
}

}  // namespace

std::optional<Account> accountOf(uid_t uid) {
    return lookUp(&getpwuid_r, uid, [](const passwd* entry) -> std::optional<Account> {
        if (entry == nullptr) {
            return std::nullopt;
        }
        // Copied into strings here, while the lookup buffer is still alive.
        return Account{entry->pw_name, entry->pw_dir};
    });
}

std::string gid_to_name(std::uint32_t gid) {
    return lookUp(&getgrgid_r, static_cast<gid_t>(gid), [gid](const group* entry) {
        return entry != nullptr ? std::string(entry->gr_name)
                                : std::to_string(static_cast<std::int32_t>(gid));
    });
}

std::optional<LinuxGroupDomain> domainOfLinuxGroupName(const std::string& groupName) {
    // ASCII letters folded, whatever the locale; every byte stays where it is, so positions in
    // `lower` hold for the name.
    std::string lower = groupName;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    // Given "CORP\Domain Users", lower contains "\domain users" and the domain is groupName up to
    // the first "\domain", that is "CORP", in its original case.
    if (lower.find("\\domain users") != std::string::npos) {
        return LinuxGroupDomain{"winbind", groupName.substr(0, lower.find("\\domain"))};
    }
    constexpr std::string_view kSssdGroup = "domain users@";
    if (lower.starts_with(kSssdGroup) && lower.size() > kSssdGroup.size()) {
        return LinuxGroupDomain{"SSSD", groupName.substr(kSssdGroup.size())};
    }
    return std::nullopt;
}

std::optional<DomainUser> domainUserOfGroup(const std::string& groupName,
                                            const std::string& userName) {
    Log("groupName = %@", {groupName});
    // A name with exactly this casing never reaches the Linux forms, so no form is logged for it.
    if (groupName.find("\\Domain Users") != std::string::npos) {
        return DomainUser{userName, groupName.substr(0, groupName.find("\\Domain"))};
    }
    Log("domain not contain");
    const std::optional<LinuxGroupDomain> found = domainOfLinuxGroupName(groupName);
    if (!found) {
        return std::nullopt;
    }
    Log("groupName in %@ form: DomainName = %@", {found->form, found->domain});
    return DomainUser{userName, found->domain};
}

std::optional<DomainUser> domainUserOf(const std::optional<Account>& account) {
    if (!account) {
        Log("getPWDfail");
        return std::nullopt;
    }
    struct stat status {};
    // stat follows a link, so a home that is a link gives the group of its target. A missing home
    // gives null.
    if (stat(account->home.c_str(), &status) == -1) {
        Log("stat fail");
        return std::nullopt;
    }
    // The domain comes from the home folder's group, not from the user's primary group.
    return domainUserOfGroup(gid_to_name(status.st_gid), account->name);
}

std::optional<DomainUser> GetDomainAndUserName() {
    return domainUserOf(accountOf(getuid()));
}

}  // namespace host
