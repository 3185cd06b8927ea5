/*
 * Checks the shared identity slot. By default hostIdentity() gives a SystemHostIdentity,
 * setHostIdentity installs another that comes back as the same pointer, and passing nullptr brings
 * a system identity back.
 */
#include <gtest/gtest.h>

#include "host/HostIdentity.h"
#include "host/SystemHostIdentity.h"

namespace {

// Gives fixed answers for every probe, so the test's results do not depend on the machine.
class FixedIdentity : public host::HostIdentity {
public:
    std::optional<std::string> GetMacAddress() override { return "00:0A:FF:10:3C:07"; }
    std::optional<std::string> getIpAddresses() override { return "192.0.2.5"; }
    std::optional<host::DomainUser> GetDomainAndUserName() override {
        return host::DomainUser{"alice", "CORP"};
    }
    std::string loginName() override { return "alice"; }
};

TEST(HostIdentity, UsesAnInstalledIdentityUntilTheSystemsIsRestored) {
    EXPECT_NE(dynamic_cast<host::SystemHostIdentity*>(host::hostIdentity().get()), nullptr);

    const auto fixed = std::make_shared<FixedIdentity>();
    host::setHostIdentity(fixed);
    EXPECT_EQ(host::hostIdentity(), fixed);
    EXPECT_EQ(host::hostIdentity()->getIpAddresses(), "192.0.2.5");

    host::setHostIdentity(nullptr);
    EXPECT_NE(dynamic_cast<host::SystemHostIdentity*>(host::hostIdentity().get()), nullptr);
}

}  // namespace
