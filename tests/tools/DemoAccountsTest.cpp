/*
 * Checks the data-file loader. The example file must equal the built-in default, and a file using
 * every key must load field by field. Each unusable file must raise DemoDataError with a message
 * that starts with the path and names the fault: bad JSON, a wrong top level, a missing or unknown
 * key, or a wrongly shaped element. A missing file and a folder must both give exactly "<path>:
 * cannot be read".
 */
#include <gtest/gtest.h>

#include "demo-server/DemoAccounts.h"
#include "support/TestSupport.h"

// DEMO_ACCOUNTS_EXAMPLE is a path supplied by the build; the defaulted equality of DemoAccounts
// compares every field, the printers array included.
TEST(DemoAccounts, ExampleFileHoldsTheBuiltInDefault) {
    EXPECT_EQ(loadDemoAccounts(DEMO_ACCOUNTS_EXAMPLE), defaultDemoAccounts());
}

TEST(DemoAccounts, LoadsEveryPartOfAFile) {
    TempDir dir;
    // Non-ASCII names, a password with a space, an empty password, an empty domain list and a
    // fractional printer id must all come through unchanged.
    writeFile(dir.file("data.json"), R"({
        "accounts": [{"user": "张三", "password": "p w"}, {"user": "li", "password": ""}],
        "domains": [],
        "macAddresses": ["00:0A:FF:10:3C:07"],
        "printers": [{"id": 7.5, "name": "三楼"}]
    })");
    const DemoAccounts data = loadDemoAccounts(dir.file("data.json"));
    EXPECT_EQ(data.accounts, (std::vector<DemoAccount>{{"张三", "p w"}, {"li", ""}}));
    EXPECT_TRUE(data.domains.empty());
    EXPECT_EQ(data.macAddresses, std::vector<std::string>{"00:0A:FF:10:3C:07"});
    EXPECT_EQ(data.printers, nlohmann::json::parse(R"([{"id": 7.5, "name": "三楼"}])"));
}

TEST(DemoAccounts, NamesTheFileAndTheFaultWhenAFileCannotBeUsed) {
    const std::string valid =
        R"("accounts": [], "domains": [], "macAddresses": [], "printers": [])";
    // Each pair is file content and a fragment the message must contain; a fragment is enough
    // because the loader appends the expected element shape after "must be an array of".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not valid JSON"},
        {"{\"accounts\": [", "not valid JSON"},
        {"[]", "the top level must be an object"},
        {R"({"domains": [], "macAddresses": [], "printers": []})", "missing \"accounts\""},
        {"{" + valid + R"(, "macs": []})", "unknown key \"macs\""},
        {R"({"accounts": [{"user": "demo"}], "domains": [], "macAddresses": [], "printers": []})",
         "\"accounts\" must be an array of"},
        {R"({"accounts": [], "domains": "CORP", "macAddresses": [], "printers": []})",
         "\"domains\" must be an array of texts"},
        {R"({"accounts": [], "domains": [], "macAddresses": [7], "printers": []})",
         "\"macAddresses\" must be an array of texts"},
        {R"({"accounts": [], "domains": [], "macAddresses": [], "printers": [{"id": true,
            "name": "x"}]})",
         "\"printers\" must be an array of"},
        {R"({"accounts": [], "domains": [], "macAddresses": [], "printers": [{"id": 1}]})",
         "\"printers\" must be an array of"},
    };
    TempDir dir;
    const auto path = dir.file("data.json");
    for (const auto& [content, fault] : cases) {
        writeFile(path, content);
        try {
            loadDemoAccounts(path);
            // Reached only when loadDemoAccounts returns instead of throwing.
            ADD_FAILURE() << "accepted: " << content;
        } catch (const DemoDataError& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with(path.string() + ": ")) << message;
            EXPECT_NE(message.find(fault), std::string::npos) << message;
        }
    }
    // dir.path() is a folder, which the loader's regular-file check turns away, so it gets the
    // same message as an absent file.
    for (const auto& unreadable : {dir.file("absent.json"), dir.path()}) {
        EXPECT_THROW(
            {
                try {
                    loadDemoAccounts(unreadable);
                } catch (const DemoDataError& error) {
                    EXPECT_EQ(error.what(), unreadable.string() + ": cannot be read");
                    // Rethrowing lets EXPECT_THROW confirm the exception type while the inner
                    // check confirms its exact text.
                    throw;
                }
            },
            DemoDataError);
    }
}
