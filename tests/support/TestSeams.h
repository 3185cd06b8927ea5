#pragma once

#include <memory>

#include "host/HostIdentity.h"
#include "support/TestSupport.h"

// Installs the client's test seams for as long as it lives and puts the program's own back after:
// the settings file "VirtualFile" and the endpoint map "VirtualConfig" in the given folder (absent
// until a test writes them), the given workstation identity, and a fresh HttpInterface (no server
// address, no printer list, press count 0, the request bound kRequestBound). Whatever a test
// changes of these itself is put back as well.
class TestSeams {
public:
    TestSeams(const TempDir& dir, std::shared_ptr<host::HostIdentity> identity);
    ~TestSeams();
    TestSeams(const TestSeams&) = delete;
    TestSeams& operator=(const TestSeams&) = delete;
};
