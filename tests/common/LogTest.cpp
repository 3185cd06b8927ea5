/*
 * Checks the logging call through LogCapture, which collects the lines written. Each %@
 * placeholder takes the text form of its argument, control bytes inside values come out as
 * backslash escapes, and each line on standard error starts with a timestamp, the program name and
 * two numeric ids.
 */
#include <gtest/gtest.h>

#include <regex>

#include "common/Log.h"
#include "support/TestSupport.h"

// A null pointer and an empty optional both print as (null). A JSON string prints without quotes,
// while a JSON object prints compact, with no spaces. A call without arguments writes its format
// unchanged.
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

TEST(Log, WritesControlCharactersOfValuesAsEscapesSoTheTerminalShowsThemInert) {
    const struct {
        std::string value;
        std::string written;
    } cases[] = {
        {"first\nsecond\r", R"(first\nsecond\r)"},
        {"a\tb", R"(a\tb)"},
        {"\x1b]0;title\x07\x1b[2J", R"(\x1b]0;title\x07\x1b[2J)"},
        {std::string("nul\0here", 8), R"(nul\x00here)"},
        {"del\x7f", R"(del\x7f)"},
        // C1 controls in UTF-8: CSI (U+009B) and NEL (U+0085).
        {"\xc2\x9b"
         "31m\xc2\x85",
         R"(\x9b31m\x85)"},
        // Bytes that are not UTF-8: a lone C1 byte, a cut sequence, an overlong ESC.
        {"\x9b"
         "2J",
         R"(\x9b2J)"},
        {"\xe5\xbc", R"(\xe5\xbc)"},
        {"\xc0\x9b", R"(\xc0\x9b)"},
        // Printable text of any script and the character after the C1 range stay as they are.
        {"彩色 HP-3F \xc2\xa0é ~\\", "彩色 HP-3F \xc2\xa0é ~\\"},
    };
    // A new capture for each case, so each value gives exactly one line: the fixed "err = " text
    // followed by the escaped value.
    for (const auto& c : cases) {
        LogCapture log;
        Log("err = %@", {c.value});
        // The written form is printable, so it also names the failing case in the message.
        EXPECT_EQ(log.lines(), std::vector<std::string>{"err = " + c.written}) << c.written;
    }
}

TEST(Log, WritesTimestampNameAndIdsBeforeTheTextOnStandardError) {
    testing::internal::CaptureStderr();
    Log("applicationDidFinishLaunching1");
    const std::string written = testing::internal::GetCapturedStderr();
    // Only the shape is matched: milliseconds with three digits, the test binary's name, two
    // numbers in brackets split by a colon, and a single trailing newline.
    const std::regex shape(
        R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} common_tests\[\d+:\d+\] applicationDidFinishLaunching1\n)");
    EXPECT_TRUE(std::regex_match(written, shape)) << written;
}
