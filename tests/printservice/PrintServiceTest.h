#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "printservice/HttpInterface.h"
#include "support/FixedHostIdentity.h"
#include "support/TestSupport.h"

// Every print-service test has a client of its own: the endpoint map in a folder of its own
// (absent until the test writes it), and a workstation with a known MAC address and domain user.
class PrintServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        identity->mac = "00:0A:FF:10:3C:07";
        identity->domainUser = host::DomainUser{"alice", "CORP"};
    }

    TempDir dir;
    LogCapture log;
    std::shared_ptr<FixedHostIdentity> identity = std::make_shared<FixedHostIdentity>();
    std::filesystem::path endpointMapPath() const { return dir.file("VirtualConfig"); }
    // A client of that workstation and endpoint map whose requests end after the given bound.
    printservice::PrintServerClient clientWith(std::chrono::milliseconds requestBound) const {
        return {identity, endpointMapPath().string(), requestBound};
    }
    const printservice::PrintServerClient client =
        clientWith(printservice::PrintServerClient::kRequestBound);
};
