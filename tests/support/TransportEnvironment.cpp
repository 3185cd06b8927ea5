#include <gtest/gtest.h>

#include "printservice/HttpTransport.h"

// Test programs are built outside the program's folder; they load the build's HTTP transport
// module from where it was built, before any test.
namespace {

class TransportEnvironment : public ::testing::Environment {
public:
    void SetUp() override { printservice::setTransportModuleForTesting(VANTORIX_TRANSPORT_MODULE); }
};

[[maybe_unused]] const auto* const kTransportEnvironment =
    ::testing::AddGlobalTestEnvironment(new TransportEnvironment);

}  // namespace
