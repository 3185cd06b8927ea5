/*
 * Checks four conversion helpers against fixed inputs: percent-encoding of text, the upper-case
 * hexadecimal MD5 digest, parsing a space-separated attribute string into a map that always
 * carries an orientation entry, and pretty-printing JSON into text. The first three tests run
 * without the fixture. The JSON test uses the fixture's log capture to check that each failure
 * writes exactly one line.
 */
#include "PrintServiceTest.h"

namespace {

using nlohmann::json;
using namespace std::string_literals;

using ConversionsTest = PrintServiceTest;

// The expected maps show that the parser adds this key with the value "1" when the text lacks it
// or gives it an empty value.
constexpr const char* kOrientation = "com.apple.print.preset.Orientation..n.";

TEST(UrlEncodingTest, KeepsOnlyUnreservedCharacters) {
    // Each byte outside letters, digits and -._~ becomes %XX in upper-case hex, so a two-byte
    // UTF-8 letter yields two escapes. The last case passes an embedded NUL and expects the output
    // to stop there.
    const std::pair<std::string, std::string> cases[] = {
        {"Az09-._~", "Az09-._~"},
        {"", ""},
        {"a b", "a%20b"},
        {":/?#[]@", "%3A%2F%3F%23%5B%5D%40"},
        {"!$&'()*+,;=%", "%21%24%26%27%28%29%2A%2B%2C%3B%3D%25"},
        {"é", "%C3%A9"},
        {"张", "%E5%BC%A0"},
        {"\t\n\x7F\xFF", "%09%0A%7F%FF"},
        {"ab\0cd"s, "ab"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(URLEncodedString(text), expected) << text;
    }
}

TEST(Md5Test, Rfc1321VectorsInUpperCase) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
        // Only the bytes before a NUL count.
        {"abc\0def"s, "900150983CD24FB0D6963F7D28E17F72"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(HttpInterface::md5(text), expected) << text;
    }
}

TEST(AttributeParseTest, TokensAndOrientationDefault) {
    using Map = std::map<std::string, std::string>;
    struct Case {
        std::optional<std::string> text;
        Map expected;
    };
    // Tokens split on spaces only, so tabs and newlines stay inside values. A token without '=' is
    // dropped. Text after a second '=' is lost, so "x=1=2" gives x = 1. A token starting with '='
    // gets the empty key, and a repeated key keeps its last value.
    const Case cases[] = {
        {"a=1 b=2", {{"a", "1"}, {"b", "2"}, {kOrientation, "1"}}},
        {"x=1=2 flag =v k=", {{"x", "1"}, {"", "v"}, {"k", ""}, {kOrientation, "1"}}},
        {"a=1  a=2", {{"a", "2"}, {kOrientation, "1"}}},
        {"a=1\tb=2 c=x\ny", {{"a", "1\tb"}, {"c", "x\ny"}, {kOrientation, "1"}}},
        {std::string(kOrientation) + "=3", {{kOrientation, "3"}}},
        {std::string(kOrientation) + "= z=1", {{"z", "1"}, {kOrientation, "1"}}},
        {"", {{kOrientation, "1"}}},
        {std::nullopt, {{kOrientation, "1"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpInterface::AttributeDataParse(c.text), c.expected) << c.text.value_or("null");
    }
}

// Each value that cannot be printed must give nullopt: one with invalid UTF-8 inside, or one whose
// root is a string or null.
TEST_F(ConversionsTest, JsonTextIsPrettyPrintedOrNull) {
    const json value = {{"name", "打印机"}, {"list", {1, 2}}};
    const auto text = HttpInterface::DataTOjsonString(value);
    ASSERT_TRUE(text);
    EXPECT_EQ(json::parse(*text), value);
    // The text must use four-space indentation and write the non-ASCII text as is, not escaped.
    EXPECT_NE(text->find("\n    \"name\": \"打印机\""), std::string::npos) << *text;
    EXPECT_TRUE(log.lines().empty());

    for (const json& bad : {json{{"name", "\xC3\x28"}}, json("text"), json()}) {
        log.clear();
        EXPECT_EQ(HttpInterface::DataTOjsonString(bad), std::nullopt);
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("Got an error: ", 0), 0u) << lines[0];
    }
}

}  // namespace
