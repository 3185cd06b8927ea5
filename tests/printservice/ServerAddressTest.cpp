#include <gtest/gtest.h>

#include "printservice/RequestUrl.h"
#include "printservice/ServerAddress.h"

using printservice::isHttpsAddress;
using printservice::namesNoAddress;
using printservice::serverAddressOf;

// A host name label may start with a digit, as in 3com.example. The full-width cases show that the
// mapping covers letters, digits, the colon, stop, hyphen, slashes, brackets and the ideographic
// space.
TEST(ServerAddress, HostAndPortFormsAreAcceptedAsTheHostAndPort) {
    const struct {
        const char* typed;
        const char* address;
    } cases[] = {
        {"192.0.2.10", "192.0.2.10"},
        {"192.0.2.10:8080", "192.0.2.10:8080"},
        {" 192.0.2.10:8080\t\r\n", "192.0.2.10:8080"},
        {"http://192.0.2.10:8080", "192.0.2.10:8080"},
        {"HTTP://print.example.com/", "print.example.com"},
        {"hTtP://print.example.com:1/", "print.example.com:1"},
        {"print-1.example.com:65535", "print-1.example.com:65535"},
        {"localhost", "localhost"},
        {"3com.example", "3com.example"},
        {"[::1]", "[::1]"},
        {"[2001:db8::7]:8080/", "[2001:db8::7]:8080"},
        {"[::ffff:192.0.2.1]:80", "[::ffff:192.0.2.1]:80"},
        // What a Chinese input method types: full-width colon, digits, letters, stops, slashes and
        // spaces, alone or mixed with ASCII.
        {"127.0.0.1\uFF1A43031", "127.0.0.1:43031"},
        {"\uFF11\uFF19\uFF12\uFF0E\uFF10\uFF0E\uFF12\uFF0E\uFF11\uFF10", "192.0.2.10"},
        {"\u3000\uFF48\uFF54\uFF54\uFF50\uFF1A\uFF0F\uFF0FPrint\uFF0D\uFF11.example\uFF0F\u3000",
         "Print-1.example"},
        {"\uFF3B::1\uFF3D\uFF1A\uFF18\uFF10", "[::1]:80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(serverAddressOf(c.typed), c.address);
    }
}

// https is kept, in the letter case it was typed, so that the request and the next start use TLS.
TEST(ServerAddress, HttpsIsKeptAsTyped) {
    const struct {
        const char* typed;
        const char* address;
    } cases[] = {
        {"https://192.0.2.10", "https://192.0.2.10"},
        {" https://print.example:8443/ ", "https://print.example:8443"},
        {"HTTPS://Print.Example", "HTTPS://Print.Example"},
        {"hTtPs://[2001:db8::7]:443/", "hTtPs://[2001:db8::7]:443"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto address = serverAddressOf(c.typed);
        EXPECT_EQ(address, c.address);
        // isHttpsAddress must agree with the kept scheme for every accepted https form.
        EXPECT_TRUE(address && isHttpsAddress(*address));
    }
    // Only a leading https scheme counts, so an http address or a host whose name begins with
    // https is plain.
    for (const char* typed : {"192.0.2.10", "http://192.0.2.10", "HTTP://https.example"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(isHttpsAddress(*serverAddressOf(typed)));
    }
}

TEST(ServerAddress, TheUrlKeepsTheScheme) {
    EXPECT_EQ(printservice::requestUrl("192.0.2.10:8080", "/p", "mac=x"),
              "http://192.0.2.10:8080/p?mac=x");
    EXPECT_EQ(printservice::requestUrl("https://print.example:8443", "/p", "mac=x"),
              "https://print.example:8443/p?mac=x");
    EXPECT_EQ(printservice::requestUrl("HTTPS://print.example", "/p", "mac=x"),
              "HTTPS://print.example/p?mac=x");
}

TEST(ServerAddress, AnythingElseIsRefused) {
    // These inputs are refused: paths, queries, fragments, doubled slashes or schemes, user info,
    // inner white space and control bytes. So are ports that are empty, zero, signed or above
    // 65535, and IPv4 addresses without four decimal parts of at most 255. Unbracketed or zoned
    // IPv6, IPv4 in brackets, and host labels that are empty, edge-hyphenated, underscored or
    // non-ASCII are refused as well.
    const char* const cases[] = {
        "",
        " \t ",
        "http://",
        "/",
        "192.0.2.10/x?y=1#",
        "192.0.2.10/printers",
        "192.0.2.10?x=1",
        "192.0.2.10#",
        "192.0.2.10//",
        "http://http://192.0.2.10",
        "https://",
        "https:/192.0.2.10",
        "https//192.0.2.10",
        "https://https://192.0.2.10",
        "http://https://192.0.2.10",
        "https://http://192.0.2.10",
        " https :// 192.0.2.10",
        "https://user@192.0.2.10",
        "https://192.0.2.10/x",
        "https://192.0.2.10:0",
        "httpss://192.0.2.10",
        "ftp://192.0.2.10",
        "//192.0.2.10",
        "user@192.0.2.10",
        "user:pw@192.0.2.10",
        "192.0.2.10 :80",
        "print server",
        "192.0.2.10\x01",
        "192.0.2.10:",
        "192.0.2.10:0",
        "192.0.2.10:65536",
        "192.0.2.10:123456",
        "192.0.2.10:+80",
        "192.0.2.10:80:81",
        "192.0.2.256",
        "192.0.2",
        "1",
        "::1",
        "[::1",
        "[::1]x",
        "[::1]:",
        "[192.0.2.10]",
        "[fe80::1%eth0]",
        "-print.example",
        "print-.example",
        "print_1.example",
        "print..example",
        ".example",
        "example.",
        "打印.example",
        // Full-width forms that still name no valid address, and characters next to the range.
        "127.0.0.1\uFF1A99999",
        "host\uFF1A1\uFF0Fpath",
        "127\u30020\u30020\u30021",
        "192.0.2.10\uFF00",
        "192.0.2.10\uFF5F",
        "\uFF41\uFF5E",
        // Numbers that the C library and libcurl read as another IPv4 address.
        "10.0.0x1",
        "0x7f.1",
        "0x7f000001:80",
        "10.0.0.0x1",
    };
    for (const char* typed : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(serverAddressOf(typed), std::nullopt);
    }
    // A 64-character label is refused.
    EXPECT_EQ(serverAddressOf(std::string(64, 'a') + ".example"), std::nullopt);
    // The view is 14 bytes long, so the NUL and ":80" are passed in; the text is refused rather
    // than read up to the NUL.
    EXPECT_EQ(serverAddressOf(std::string_view("192.0.2.10\0:80", 14)), std::nullopt);
}

TEST(ServerAddress, OnlyWhiteSpaceNamesNoAddress) {
    // Ideographic space counts as white space here, just as in serverAddressOf.
    for (const char* typed : {"", " \t\r\n", "\u3000", " \u3000\t"}) {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(namesNoAddress(typed));
    }
    // Text that is not blank gives false even when it names no valid address, such as a port above
    // 65535 or a lone full-width colon.
    for (const char* typed : {"127.0.0.1:99999", "host:1/path", "\uFF1A", "x"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(namesNoAddress(typed));
    }
}
