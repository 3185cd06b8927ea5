#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/Paths.h"
#include "printservice/HttpInterface.h"
#include "support/FixedHostIdentity.h"
#include "support/TestSeams.h"
#include "support/TestSupport.h"

// Every print-service test starts from a fresh client: no server address, no printer list, the
// endpoint map and settings files in a folder of its own (absent until the test writes them), and
// a workstation with a known MAC address and domain user.
class PrintServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        identity->mac = "00:0A:FF:10:3C:07";
        identity->domainUser = host::DomainUser{"alice", "CORP"};
    }

    TempDir dir;
    LogCapture log;
    std::shared_ptr<FixedHostIdentity> identity = std::make_shared<FixedHostIdentity>();
    TestSeams seams{dir, identity};
};
