/*
 * Tests how a domain and user are derived from the group that owns the user's home folder.
 * gid_to_name turns a group id into text, domainUserOfGroup reads a domain out of a group name and
 * logs each step, and domainUserOf starts from an account. GetDomainAndUserName runs the whole
 * path against passwd and group files mounted over /etc in a child process's own mount namespace.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

#include "host/DomainUser.h"
#include "support/NamespaceChild.h"
#include "support/TestSupport.h"

namespace {

using testing::ElementsAre;

struct GroupCase {
    std::uint32_t gid;
    const char* name;
};

// Ids without a group entry print as signed 32-bit values: 4294967295 gives -1, and 3999999999
// gives 3999999999 − 4294967296 = -294967297.
TEST(GidToName, NamesAGroupOrGivesItsIdAsSignedDecimalText) {
    const std::vector<GroupCase> cases = {
        {0, "root"},
        {4294967295u, "-1"},
        {3999999999u, "-294967297"},
        {2147483648u, "-2147483648"},
    };
    for (const GroupCase& c : cases) {
        EXPECT_EQ(host::gid_to_name(c.gid), c.name) << c.gid;
    }
}

// One table serves both the direct parse and the full probe, so both must agree on every group
// name.
struct DomainCase {
    const char* group;
    std::optional<std::string> domain;
    std::vector<std::string> logged;  // after the "groupName = " line
};

// Logged whenever the group is not exactly in the Domain Users form. A match in the winbind or
// SSSD form adds a second line naming that form.
constexpr const char* kNotFound = "domain not contain";

// The home folder's group as directory-joined workstations name it, and as they do not.
const std::vector<DomainCase> kDomainCases = {
    {"CORP\\Domain Users", "CORP", {}},
    {"\\Domain Users", "", {}},
    {"A\\DomainX\\Domain Users", "A", {}},
    {"CORP\\domain users", "CORP", {kNotFound, "groupName in winbind form: DomainName = CORP"}},
    {"CORP\\DOMAIN USERS", "CORP", {kNotFound, "groupName in winbind form: DomainName = CORP"}},
    {"corp\\Domain users", "corp", {kNotFound, "groupName in winbind form: DomainName = corp"}},
    {"domain users@corp.example.com",
     "corp.example.com",
     {kNotFound, "groupName in SSSD form: DomainName = corp.example.com"}},
    {"Domain Users@CORP.EXAMPLE.COM",
     "CORP.EXAMPLE.COM",
     {kNotFound, "groupName in SSSD form: DomainName = CORP.EXAMPLE.COM"}},
    {"staff", std::nullopt, {kNotFound}},
    {"4242", std::nullopt, {kNotFound}},
    {"domain users", std::nullopt, {kNotFound}},
    {"domain users@", std::nullopt, {kNotFound}},
    {"CORP\\domain admins", std::nullopt, {kNotFound}},
    {"all domain users@corp.example.com", std::nullopt, {kNotFound}},
};

// With the exact suffix \Domain Users, the domain is the text before the first backslash, so
// \Domain Users gives an empty domain and A\DomainX\Domain Users gives A. The other forms accept
// domain users in any case, but only as the whole part beside the separator, and the @ form needs
// text after the @.
TEST(DomainUserOfGroup, TakesCorpDomainUsersAsAlwaysThenTheLinuxForms) {
    for (const DomainCase& c : kDomainCases) {
        LogCapture log;
        const std::optional<host::DomainUser> user = host::domainUserOfGroup(c.group, "alice");
        ASSERT_EQ(user.has_value(), c.domain.has_value()) << c.group;
        if (user) {
            EXPECT_EQ(user->DomainName, *c.domain) << c.group;
            EXPECT_EQ(user->UserName, "alice") << c.group;
        }
        // Each call first logs the group name it examines, then the lines listed for the case.
        std::vector<std::string> expected = {std::string("groupName = ") + c.group};
        expected.insert(expected.end(), c.logged.begin(), c.logged.end());
        EXPECT_EQ(log.lines(), expected) << c.group;
    }
}

// The probe as the program calls it, on the account files of a directory-joined workstation:
// stand-in /etc/passwd and /etc/group, bound over the machine's in a mount namespace of a child
// process, name the user alice and her home folder's group.
TEST(GetDomainAndUserName, FindsTheDomainThroughTheAccountFiles) {
    constexpr gid_t kGroup = 4242;  // the numeric case's name: no entry in the stand-in file
    for (const DomainCase& c : kDomainCases) {
        TempDir dir;
        const std::string home = dir.file("home").string();
        std::filesystem::create_directory(home);
        // The entry uses the running process's uid, with the temporary folder as its home.
        writeFile(dir.file("passwd"),
                  "alice:x:" + std::to_string(getuid()) + ":0::" + home + ":/bin/sh\n");
        // For the numeric case the group file has no entry for kGroup, so the folder's group comes
        // back as the text 4242 and is then parsed like any other name.
        const bool numeric = std::string(c.group) == std::to_string(kGroup);
        writeFile(dir.file("group"),
                  "root:x:0:\n" +
                      (numeric ? std::string()
                               : std::string(c.group) + ":x:" + std::to_string(kGroup) + ":\n"));
        // CLONE_NEWNS gives the child its own mount table, so the bind mounts over /etc stay
        // inside it.
        const ChildReport report = runInNewNamespaces(CLONE_NEWNS, [&]() -> ChildReport {
            // chown with uid -1 keeps the owner and changes only the group; where that is not
            // allowed, the whole test is skipped.
            if (chown(home.c_str(), static_cast<uid_t>(-1), kGroup) != 0) {
                return {ChildReport::Skipped, "cannot give a folder to another group"};
            }
            for (const char* file : {"passwd", "group"}) {
                const std::string target = std::string("/etc/") + file;
                if (mount(dir.file(file).c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                    return {ChildReport::Failed, "cannot bind a stand-in over " + target};
                }
            }
            const std::optional<host::DomainUser> user = host::GetDomainAndUserName();
            // The child reports only text, so the result is packed as user\domain, or as (null)
            // when there is none.
            return {ChildReport::Ran, user ? user->UserName + "\\" + user->DomainName : "(null)"};
        });
        if (report.kind == ChildReport::Skipped) {
            GTEST_SKIP() << report.text;
        }
        ASSERT_EQ(report.kind, ChildReport::Ran) << c.group << ": " << report.text;
        EXPECT_EQ(report.text, c.domain ? "alice\\" + *c.domain : "(null)") << c.group;
    }
}

// A missing account logs getPWDfail and a home path that cannot be stat'ed logs stat fail; neither
// gives a result.
TEST(DomainUserOf, LogsAMissingAccountOrHomeFolder) {
    LogCapture log;
    EXPECT_EQ(host::domainUserOf(std::nullopt), std::nullopt);
    EXPECT_THAT(log.lines(), ElementsAre("getPWDfail"));

    log.clear();
    TempDir dir;
    EXPECT_EQ(host::domainUserOf(host::Account{"alice", dir.file("absent").string()}),
              std::nullopt);
    EXPECT_THAT(log.lines(), ElementsAre("stat fail"));
}

// Group 3999999999 has no entry, so domainUserOf falls back to gid_to_name's signed text; changing
// the group needs privileges, and without them the test is skipped.
TEST(DomainUserOf, NamesAHomeFolderGroupWithoutEntryByItsNumber) {
    TempDir dir;
    if (chown(dir.path().c_str(), static_cast<uid_t>(-1), 3999999999u) != 0) {
        GTEST_SKIP() << "cannot give a folder to an unnamed group (needs root)";
    }
    LogCapture log;
    EXPECT_EQ(host::domainUserOf(host::Account{"alice", dir.path().string()}), std::nullopt);
    EXPECT_THAT(log.lines(), ElementsAre("groupName = -294967297", "domain not contain"));
}

}  // namespace
