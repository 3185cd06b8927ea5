/*
 * Checks how the client picks the path for a named request. It uses the default path under the
 * print-service prefix unless the endpoint map file holds a text entry for that name that is a
 * plain absolute path. That file is a property list in XML or binary form with a dictionary at its
 * root. A taken entry logs the whole map as compact JSON, and a rejected one logs why, with
 * control characters escaped. The map is read again on each request, so a file written between two
 * requests changes the second.
 */
#include "PrintServiceTest.h"
#include "support/TestServer.h"

namespace {

using nlohmann::json;

using EndpointMapTest = PrintServiceTest;

TEST_F(EndpointMapTest, TextEntryReplacesDefaultPath) {
    const json map = {{"authByIP", "/alt/ip"}, {"authByDomainUser", "/alt/domain"}};
    const std::string xmlMap = xmlPlist(map);
    // The binary fixture maps authByIP to /binary/ip and authByDomainUser to /binary/domain, as
    // the expected log line shows.
    const std::string binary = readFile(fixture("endpoint-map-binary.plist"));
    struct Case {
        const char* what;
        std::optional<std::string> file;
        const char* name;
        std::string expected;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no file", std::nullopt, "authByIP", "/vantorix/printservice/authByIP", {}},
        {"entry", xmlMap, "authByIP", "/alt/ip", {map.dump()}},
        {"other entries only", xmlMap, "authByMac", "/vantorix/printservice/authByMac", {}},
        {"entry not a text",
         xmlPlist({{"authByIP", 5}}),
         "authByIP",
         "/vantorix/printservice/authByIP",
         {"endpoint map entry ignored, not a path: authByIP = 5"}},
        {"array root",
         xmlPlist(json::array({"authByIP", "/alt/ip"})),
         "authByIP",
         "/vantorix/printservice/authByIP",
         {}},
        {"not a property list",
         "authByIP=/alt/ip\n",
         "authByIP",
         "/vantorix/printservice/authByIP",
         {}},
        {"binary",
         binary,
         "authByIP",
         "/binary/ip",
         {R"({"authByDomainUser":"/binary/domain","authByIP":"/binary/ip"})"}},
    };
    // Values that would move the request off the typed server's path, or split its line, and
    // how the log shows them.
    const std::pair<const char*, const char*> notPaths[] = {
        {":8080/x", ":8080/x"},
        {"@127.0.0.2:19803/x", "@127.0.0.2:19803/x"},
        {"relative", "relative"},
        {"", ""},
        {"/a?b=c", "/a?b=c"},
        {"/a#b", "/a#b"},
        {"/a b", "/a b"},
        {"/a\tb", R"(/a\tb)"},
        {"/a\r\nHost: x", R"(/a\r\nHost: x)"},
        {"/a\x7f", R"(/a\x7f)"},
        {"/a\xc2\x85", R"(/a\x85)"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // These values fall back to the default and are logged in escaped form: a port, user info, a
    // relative or empty text, a query, a fragment, white space or a control character.
    for (const auto& [value, logged] : notPaths) {
        all.push_back(
            {value,
             xmlPlist({{"authByIP", value}}),
             "authByIP",
             "/vantorix/printservice/authByIP",
             {std::string("endpoint map entry ignored, not a path: authByIP = ") + logged}});
    }
    // Non-ASCII letters, a percent escape, the sub-delimiters, ':' and '@' inside the path are all
    // taken as written.
    all.push_back({"path of any script",
                   xmlPlist({{"authByIP", "/打印/x-y_z~%41:@!$&'()*+,;="}}),
                   "authByIP",
                   "/打印/x-y_z~%41:@!$&'()*+,;=",
                   {R"({"authByIP":"/打印/x-y_z~%41:@!$&'()*+,;="})"}});
    for (const auto& c : all) {
        SCOPED_TRACE(c.what);
        // Removing the file first keeps one case's map from reaching the next.
        std::filesystem::remove(endpointMapPath());
        if (c.file) {
            writeFile(endpointMapPath(), *c.file);
        }
        log.clear();
        EXPECT_EQ(client.GetUrlFromLocal(c.name), c.expected);
        EXPECT_EQ(log.lines(), c.lines);
    }
    // Without a name there is no path at all, not even the default.
    EXPECT_EQ(client.GetUrlFromLocal(std::nullopt), std::nullopt);
}

TEST_F(EndpointMapTest, MapIsReadForEveryRequest) {
    TestServer server;
    server.reply(200, "{}");
    client.HttpGet("authByMac", {{"mac", "x"}}, {server.address()});
    writeFile(endpointMapPath(), xmlPlist({{"authByMac", "/alt/mac"}}));
    log.clear();
    client.HttpGet("authByMac", {{"mac", "x"}}, {server.address()});

    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].target, "/vantorix/printservice/authByMac?mac=x");
    // The same client sent the first request without a map, yet the second request took the new
    // entry.
    EXPECT_EQ(received[1].target, "/alt/mac?mac=x");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{R"({"authByMac":"/alt/mac"})",
                                        "http://" + server.address() + "/alt/mac?mac=x"}));
}

}  // namespace
