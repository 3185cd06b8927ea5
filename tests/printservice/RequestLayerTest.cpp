/*
 * Drives HttpGet against a local test server and checks what comes back, what reaches the server
 * and what is logged. Only a 200 reply whose body is a JSON object or array within the size and
 * nesting bounds is returned. A redirect, a time-out, an empty address list, a closed port and a
 * transport module that cannot be loaded all give nullopt. The helpers build server handlers: a
 * fixed reply, a blank-padded array sent with or without chunking, and brackets nested to a given
 * depth.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>

#include "PrintServiceTest.h"
#include "printservice/HttpTransport.h"
#include "printservice/ReplyDecoding.h"
#include "support/TestServer.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

using RequestLayerTest = PrintServiceTest;

// The handler copies status, body and type, so it stays valid after answer returns and can serve
// any number of requests.
TestServer::Handler answer(int status, std::string body, std::string type = "application/json") {
    return [=](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, type);
    };
}

// A JSON array followed by blanks up to the given size.
std::string paddedArray(size_t size) {
    // The body parses as [0] whatever its size, e.g. paddedArray(6) is "[0]   ". A size below 3
    // would cut the array short and make it invalid.
    std::string body = "[0]";
    body.resize(size, ' ');
    return body;
}

// The same body sent in chunks, without a length the client could check in advance.
TestServer::Handler chunkedArray(size_t size) {
    // The library asks for data at growing offsets. Each call writes at most 64 KiB, calls done
    // once the offset reaches the end, and returns false when a write fails so the library stops.
    // The client therefore sees no Content-Length and must count bytes as they arrive.
    return [size](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/json", [body = paddedArray(size)](size_t offset, httplib::DataSink& sink) {
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                const size_t length = std::min<size_t>(64 * 1024, body.size() - offset);
                return sink.write(body.data() + offset, length);
            });
    };
}

// nested(2) is "[[]]", an array two levels deep.
std::string nested(int levels) {
    return std::string(static_cast<size_t>(levels), '[') +
           std::string(static_cast<size_t>(levels), ']');
}

TEST_F(RequestLayerTest, OnlyJsonContainersInOkRepliesAreAccepted) {
    constexpr size_t kLimit = printservice::kMaxReplyBytes;
    constexpr int kDepth = printservice::kMaxReplyDepth;
    struct Case {
        const char* what;
        TestServer::Handler handler;
        std::optional<json> expected;
    };
    // Each bound is tested at its value and one past it, with both a fixed-length and a chunked
    // body. Status codes other than 200, even other 2xx codes, give nullopt whatever the body.
    const Case cases[] = {
        {"200 object", answer(200, R"({"code":"01","err":"张"})"),
         json{{"code", "01"}, {"err", "张"}}},
        {"200 array", answer(200, "[1,\"a\"]"), json::array({1, "a"})},
        {"200 number", answer(200, "42"), std::nullopt},
        {"200 text", answer(200, "\"01\""), std::nullopt},
        {"200 HTML", answer(200, "<html><body>ok</body></html>", "text/html"), std::nullopt},
        {"200 empty", answer(200, ""), std::nullopt},
        {"200 broken JSON", answer(200, R"({"code":)"), std::nullopt},
        {"200 invalid UTF-8", answer(200, "{\"code\":\"\xC3\x28\"}"), std::nullopt},
        {"201 object", answer(201, R"({"code":"01"})"), std::nullopt},
        {"204", answer(204, ""), std::nullopt},
        {"404 object", answer(404, R"({"code":"01"})"), std::nullopt},
        {"500 object", answer(500, R"({"code":"01"})"), std::nullopt},
        {"302 to an object",
         [](const httplib::Request& request, httplib::Response& response) {
             // Only the first request is expected here. A followed redirect would reach this
             // branch and show up as a second request.
             if (request.path == "/elsewhere") {
                 response.set_content(R"({"code":"01"})", "application/json");
             } else {
                 response.set_redirect("/elsewhere");
             }
         },
         std::nullopt},
        {"size at the bound", answer(200, paddedArray(kLimit)), json::array({0})},
        {"size over the bound", answer(200, paddedArray(kLimit + 1)), std::nullopt},
        {"chunked at the bound", chunkedArray(kLimit), json::array({0})},
        {"chunked over the bound", chunkedArray(kLimit + 1), std::nullopt},
        {"nesting at the bound", answer(200, nested(kDepth)), json::parse(nested(kDepth))},
        {"nesting over the bound", answer(200, nested(kDepth + 1)), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestServer server;
        server.handle(c.handler);
        EXPECT_EQ(client.HttpGet("authByMac", {{"mac", "x"}}, {server.address()}), c.expected);
        // One press, one request: a redirect is not followed and nothing is sent again.
        EXPECT_EQ(server.received().size(), 1u);
    }
}

TEST_F(RequestLayerTest, ServerReceivesEncodedQueryAndLogShowsNoPassword) {
    TestServer server;
    server.reply(200, "{}");
    // The password holds a space, '+', a non-ASCII letter, and the characters %, & and = that
    // would break a query if left raw.
    const ArgumentMap arguments = {
        {"username", "张三"}, {"pwd", "a b+张%&="}, {"mac", "00:1A:2B:3C:4D:5E"}};

    EXPECT_EQ(client.HttpGet("authbyuserpwd", arguments, {server.address()}), json::object());

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    // Arguments appear sorted by name. Every reserved byte and each UTF-8 byte is escaped in
    // upper-case hex, and a space becomes %20 rather than '+'.
    EXPECT_EQ(received[0].target,
              "/vantorix/printservice/authbyuserpwd?mac=00%3A1A%3A2B%3A3C%3A4D%3A5E"
              "&pwd=a%20b%2B%E5%BC%A0%25%26%3D&username=%E5%BC%A0%E4%B8%89");
    EXPECT_EQ(received[0].path, "/vantorix/printservice/authbyuserpwd");
    const httplib::Params expectedParams(arguments.begin(), arguments.end());
    // The server's decoded parameters equal the originals, so the encoding round-trips.
    EXPECT_EQ(received[0].params, expectedParams);
    std::set<std::string> headerNames;
    for (const auto& [name, value] : received[0].headers) {
        // The test server adds the peer's address to what it received.
        if (name.find("_ADDR") == std::string::npos && name.find("_PORT") == std::string::npos) {
            headerNames.insert(name);
        }
    }
    // Only Accept and Host are sent; any other header would fail here.
    EXPECT_EQ(headerNames, (std::set<std::string>{"Accept", "Host"}));

    // The logged URL replaces the pwd value with six asterisks, not one per character, and leaves
    // the other arguments as sent.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{
                  "http://" + server.address() +
                  "/vantorix/printservice/authbyuserpwd?mac=00%3A1A%3A2B%3A3C%3A4D%3A5E"
                  "&pwd=******&username=%E5%BC%A0%E4%B8%89"});
}

TEST_F(RequestLayerTest, ReplyAfterTheBoundIsDropped) {
    TestServer server;
    // The reply is held until the server shuts down at the end of the test, far past the client's
    // 300 ms bound.
    server.handle([&server](const httplib::Request&, httplib::Response& response) {
        server.waitForShutdown();
        response.set_content(R"({"code":"01"})", "application/json");
    });
    auto call = std::async(std::launch::async, [this, &server] {
        return clientWith(300ms).HttpGet("authByIP", {{"mac", "x"}}, {server.address()});
    });
    // Generous, only to tell a bounded wait from a hang; the server holds its reply far longer.
    ASSERT_EQ(call.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(call.get(), std::nullopt);
}

TEST_F(RequestLayerTest, NoReplyWithoutListenerOrAddress) {
    // With no address nothing is tried and nothing is logged, not even a URL.
    EXPECT_EQ(client.HttpGet("authByIP", {{"mac", "x"}}, {}), std::nullopt);
    EXPECT_TRUE(log.lines().empty());

    const ClosedPort closed;
    // A port with nothing listening ends as nullopt too.
    EXPECT_EQ(client.HttpGet("authByIP", {{"mac", "x"}}, {closed.address()}), std::nullopt);
}

// An installation that lost its transport module: each request ends as no reply and says why,
// nothing is sent, and the module is taken once it is there again.
TEST_F(RequestLayerTest, WithoutTheTransportModuleARequestEndsAsNoReply) {
    TestServer server;
    server.reply(200, R"({"code":"01"})");
    const auto missing = dir.file("libvantorix-http.so");
    // The module path points into the test folder, where no file exists yet.
    printservice::setTransportModuleForTesting(missing.string());
    EXPECT_EQ(client.HttpGet("authByIP", {{"mac", "x"}}, {server.address()}), std::nullopt);
    EXPECT_EQ(client.HttpGet("authByIP", {{"mac", "x"}}, {server.address()}), std::nullopt);
    EXPECT_TRUE(server.received().empty());
    const auto lines = log.lines();
    // The two lines show that the load is tried again on each request rather than the failure
    // being remembered.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                                return line.find("cannot load the HTTP transport: " +
                                                 missing.string()) != std::string::npos;
                            }),
              2);

    // Once the file exists, the next request loads it and succeeds without a restart.
    std::filesystem::copy_file(VANTORIX_TRANSPORT_MODULE, missing);
    EXPECT_EQ(client.HttpGet("authByIP", {{"mac", "x"}}, {server.address()}),
              json({{"code", "01"}}));
    // Restoring the real module keeps later tests in this process from inheriting the missing
    // path.
    printservice::setTransportModuleForTesting(VANTORIX_TRANSPORT_MODULE);
}

}  // namespace
