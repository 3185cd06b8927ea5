#include <gtest/gtest.h>

#include <regex>

#include "common/Log.h"
#include "support/TestSupport.h"

TEST(Log, ReplacesEachPlaceholderWithTheTextFormOfItsArgument) {
    LogCapture log;
    Log("read data = %@", {nullptr});
    Log("server = %@", {std::string("192.0.2.1")});
    Log("pass = %@", {std::optional<std::string>()});
    Log("id = %@", {nlohmann::json(7)});
    Log("name = %@", {nlohmann::json("彩色")});
    Log("%@", {nlohmann::json{{"code", "01"}}});
    Log("HttpInterface %@", {"Mac error = x"});
    Log("change");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"read data = (null)", "server = 192.0.2.1", "pass = (null)",
                                        "id = 7", "name = 彩色", R"({"code":"01"})",
                                        "HttpInterface Mac error = x", "change"}));
}

TEST(Log, KeepsOneRecordPerLineWhenAValueHoldsLineBreaks) {
    LogCapture log;
    Log("IP error = %@", {"first\nsecond\r"});
    EXPECT_EQ(log.lines(), std::vector<std::string>{"IP error = first\\nsecond\\r"});
}

TEST(Log, WritesTimestampNameAndIdsBeforeTheTextOnStandardError) {
    testing::internal::CaptureStderr();
    Log("applicationDidFinishLaunching1");
    const std::string written = testing::internal::GetCapturedStderr();
    const std::regex shape(
        R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} common_tests\[\d+:\d+\] applicationDidFinishLaunching1\n)");
    EXPECT_TRUE(std::regex_match(written, shape)) << written;
}
