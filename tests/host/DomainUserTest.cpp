#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "host/DomainUser.h"
#include "support/TestSupport.h"

namespace {

using testing::ElementsAre;

struct GroupCase {
    std::uint32_t gid;
    const char* name;
};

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

struct DomainCase {
    const char* group;
    std::optional<std::string> domain;
};

TEST(DomainUserOfGroup, TakesTheTextBeforeTheFirstDomainMarker) {
    const std::vector<DomainCase> cases = {
        {"CORP\\Domain Users", "CORP"},
        {"\\Domain Users", ""},
        {"A\\DomainX\\Domain Users", "A"},
        {"corp\\domain users", std::nullopt},
    };
    for (const DomainCase& c : cases) {
        const std::optional<host::DomainUser> user = host::domainUserOfGroup(c.group, "alice");
        ASSERT_EQ(user.has_value(), c.domain.has_value()) << c.group;
        if (user) {
            EXPECT_EQ(user->DomainName, *c.domain) << c.group;
            EXPECT_EQ(user->UserName, "alice") << c.group;
        }
    }
}

TEST(DomainUserOfGroup, LogsTheGroupNameAndWhyThereIsNoDomain) {
    LogCapture log;
    EXPECT_EQ(host::domainUserOfGroup("staff", "alice"), std::nullopt);
    EXPECT_THAT(log.lines(), ElementsAre("groupName = staff", "domain not contain"));

    log.clear();
    EXPECT_TRUE(host::domainUserOfGroup("CORP\\Domain Users", "alice"));
    EXPECT_THAT(log.lines(), ElementsAre("groupName = CORP\\Domain Users"));
}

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
