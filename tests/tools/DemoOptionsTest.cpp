/*
 * Checks the command-line parser: the defaults with no arguments, every option in both the "--name
 * value" and "--name=value" forms, and the exact error text for each kind of unusable argument. A
 * failed parse leaves options empty and fills error.
 */
#include <gtest/gtest.h>

#include "demo-server/DemoOptions.h"

TEST(DemoOptions, DefaultsToLocalPort8080WithTheBuiltInData) {
    const ParsedDemoOptions parsed = parseDemoOptions({});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->host, "127.0.0.1");
    EXPECT_EQ(parsed.options->port, 8080);
    EXPECT_FALSE(parsed.options->dataFile);
    EXPECT_FALSE(parsed.options->refuseAll);
    EXPECT_EQ(parsed.options->delay.count(), 0);
    EXPECT_FALSE(parsed.options->tls);
    EXPECT_FALSE(parsed.options->help);
}

TEST(DemoOptions, ReadsEveryOptionInBothSpellings) {
    // Mixes both spellings. "a b.json" is one argument, so the space stays in the path, and --help
    // does not stop the later options from being read.
    const ParsedDemoOptions parsed =
        parseDemoOptions({"--host", "0.0.0.0", "--port=0", "--data", "a b.json", "--refuse",
                          "--delay-ms=1500", "--tls-cert", "c.pem", "--tls-key=k.pem", "--help"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->host, "0.0.0.0");
    // Port 0 is accepted; the usage text gives it as "any free port".
    EXPECT_EQ(parsed.options->port, 0);
    EXPECT_EQ(parsed.options->dataFile, std::filesystem::path("a b.json"));
    EXPECT_TRUE(parsed.options->refuseAll);
    EXPECT_EQ(parsed.options->delay.count(), 1500);
    ASSERT_TRUE(parsed.options->tls);
    EXPECT_EQ(parsed.options->tls->certificateFile, std::filesystem::path("c.pem"));
    EXPECT_EQ(parsed.options->tls->keyFile, std::filesystem::path("k.pem"));
    EXPECT_TRUE(parsed.options->help);
}

TEST(DemoOptions, RejectsWhatItCannotUse) {
    // Covers an out-of-range number, trailing text and an empty inline value, a missing value at
    // the end, an inline value on a flag, one half of the TLS pair, and a bare word, which is
    // reported as an unknown option rather than taken as a value.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--port", "65536"}, "--port needs a number from 0 to 65535"},
        {{"--port", "80x"}, "--port needs a number from 0 to 65535"},
        {{"--port="}, "--port needs a number from 0 to 65535"},
        {{"--delay-ms", "-1"}, "--delay-ms needs a number from 0 to 600000"},
        {{"--data"}, "--data needs a value"},
        {{"--refuse=yes"}, "--refuse takes no value"},
        {{"--tls-cert", "c.pem"}, "--tls-cert and --tls-key go together"},
        {{"--tls-key", "k.pem"}, "--tls-cert and --tls-key go together"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"8080"}, "unknown option 8080"},
    };
    for (const auto& [arguments, error] : cases) {
        const ParsedDemoOptions parsed = parseDemoOptions(arguments);
        // Every row has at least one argument, so front() has an element to return.
        EXPECT_FALSE(parsed.options) << arguments.front();
        EXPECT_EQ(parsed.error, error);
    }
}
