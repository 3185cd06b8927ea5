#include <gtest/gtest.h>

#include <vector>

#include "host/MacAddress.h"

namespace {

TEST(MacAddress, FormatsSixBytesAsUpperCasePairsKeepingLeadingZeros) {
    const std::vector<unsigned char> bytes = {0x00, 0x0a, 0xff, 0x10, 0x3c, 0x07};
    EXPECT_EQ(host::formatMacAddress(bytes), "00:0A:FF:10:3C:07");
}

TEST(MacAddress, GivesNullForAnAddressThatIsNotSixBytes) {
    const std::vector<std::vector<unsigned char>> addresses = {
        {}, {0x00, 0x0a, 0xff, 0x10, 0x3c}, {0x00, 0x0a, 0xff, 0x10, 0x3c, 0x07, 0x01, 0x02}};
    for (const auto& bytes : addresses) {
        EXPECT_EQ(host::formatMacAddress(bytes), std::nullopt) << bytes.size() << " bytes";
    }
}

}  // namespace
