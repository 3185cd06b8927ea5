/*
 * Tests the print-server client's four authentication requests against a local TestServer. Each
 * request is checked for the URL it sends, the result code, the printer list and the log lines,
 * for an accepted, a refused and an unanswered reply. Further cases cover malformed replies and
 * missing identity values. The last test covers HttpInterface's class operations, which keep a
 * shared printer list.
 */
#include <functional>

#include "PrintServiceTest.h"
#include "support/TestServer.h"

namespace {

using nlohmann::json;

constexpr const char* kEarlierList = R"([{"id":"old","name":"旧打印机"}])";
constexpr const char* kMacQuery = "mac=00%3A0A%3AFF%3A10%3A3C%3A07";

class AuthRequestsTest : public PrintServiceTest {
protected:
    // Every request goes to the fixture's local server.
    printservice::RequestTarget target() const { return {server.address()}; }

    // A reply without printers becomes a JSON null, so it can be compared with the parsed text
    // "null".
    static json printersOf(const printservice::AuthReply& reply) {
        return reply.printers ? *reply.printers : json();
    }

    TestServer server;
};

using Request = std::function<printservice::AuthReply(const printservice::PrintServerClient&,
                                                      const printservice::RequestTarget&)>;

// One entry per request. It holds the call, the exact target the server must receive, the target
// as logged, an optional log line before the URL, and the prefixes of the refusal and no-reply
// lines.
struct RequestKind {
    const char* what;
    Request call;
    std::string target;
    // The target as the log shows it.
    std::string loggedTarget;
    std::optional<std::string> lineBefore;
    // Prefix of the line that shows the reply, when the request logs one.
    std::optional<std::string> replyLine;
    std::string refusal;
    std::string noReply;
};

// In each expected target the query parameters are in alphabetical order.
std::vector<RequestKind> requestKinds() {
    const std::string macLine = R"({"mac":"00:0A:FF:10:3C:07"})";
    const std::string userQuery =
        std::string(kMacQuery) + "&pwd=%E6%89%93%20%E5%8D%B0%201%2B&username=%E5%BC%A0%E4%B8%89";
    const std::string domainQuery = std::string("domain=CORP&domainUser=alice&") + kMacQuery;
    const std::string macQuery = kMacQuery;
    return {
        {"user name and password",
         [](const auto& client, const auto& target) {
             // The password has spaces and a plus, so the test checks that they are
             // percent-encoded in the sent target. The logged target shows pwd=****** in their
             // place.
             return client.ClientAuthenticationToServerByUserNameAndPassWord("张三", "打 印 1+",
                                                                             target);
         },
         "/vantorix/printservice/authbyuserpwd?" + userQuery,
         "/vantorix/printservice/authbyuserpwd?" + std::string(kMacQuery) +
             "&pwd=******&username=%E5%BC%A0%E4%B8%89",
         std::nullopt, "dic = ", "ClientAuthenticationToServer error = ",
         "ClientAuthenticationToServer response from server fail"},
        {"domain",
         [](const auto& client, const auto& target) {
             // The domain request logs its parameters as JSON before the URL, but it logs no reply
             // line.
             return client.ClientAuthenticationToServerByDomain(target);
         },
         "/vantorix/printservice/authByDomainUser?" + domainQuery,
         "/vantorix/printservice/authByDomainUser?" + domainQuery,
         R"({"domain":"CORP","domainUser":"alice","mac":"00:0A:FF:10:3C:07"})", std::nullopt,
         "Domain error = ", "Domain response from server fail"},
        {"MAC address",
         [](const auto& client, const auto& target) {
             // The MAC and IP requests log their MAC as JSON before the URL. Their reply prefix is
             // empty, so the raw reply text is logged on its own line.
             return client.ClientAuthenticationToServerByMac(target);
         },
         "/vantorix/printservice/authByMac?" + macQuery,
         "/vantorix/printservice/authByMac?" + macQuery, macLine, "",
         "Mac error = ", "Mac response from server fail"},
        {"IP address",
         [](const auto& client, const auto& target) {
             return client.ClientAuthenticationToServerByIP(target);
         },
         "/vantorix/printservice/authByIP?" + macQuery,
         "/vantorix/printservice/authByIP?" + macQuery, macLine, "",
         "IP error = ", "IP response from server fail"},
    };
}

// Code "01" yields result 0 with the new list logged. Code "00" yields -2, no list, and the err
// text logged after the request's refusal prefix. A 500 status yields -1 with "(null)" as the
// reply text, whatever the body.
TEST_F(AuthRequestsTest, EachRequestAcceptedRefusedOrUnanswered) {
    const std::string accepted =
        R"({"code":"01","directDeviceList":[{"id":7,"name":"P1"},{"id":"p2","name":"打印机"}]})";
    const std::string refused = R"({"code":"00","err":"账号错误"})";
    const std::string newList = R"([{"id":7,"name":"P1"},{"id":"p2","name":"打印机"}])";
    struct Outcome {
        const char* what;
        int status;
        std::string body;
        int32_t result;
        std::string replyText;
        std::function<std::string(const RequestKind&)> lastLine;
        std::string list;
    };
    const Outcome outcomes[] = {
        {"accepted", 200, accepted, 0, accepted,
         [&](const RequestKind&) { return "list = " + newList; }, newList},
        {"refused", 200, refused, -2, refused,
         [](const RequestKind& kind) { return "HttpInterface " + kind.refusal + "账号错误"; },
         "null"},
        {"no reply", 500, accepted, -1, "(null)",
         [](const RequestKind& kind) { return "HttpInterface " + kind.noReply; }, "null"},
    };
    for (const auto& kind : requestKinds()) {
        for (const auto& outcome : outcomes) {
            SCOPED_TRACE(std::string(kind.what) + ", " + outcome.what);
            // The log is cleared per case, so each case is compared only with its own lines.
            log.clear();
            server.reply(outcome.status, outcome.body);

            // The call returns the reply. The server records the target it received, which the
            // next checks read.
            const auto reply = kind.call(client, target());

            EXPECT_EQ(reply.result, outcome.result);
            EXPECT_EQ(server.received().back().target, kind.target);
            EXPECT_EQ(printersOf(reply), json::parse(outcome.list));
            std::vector<std::string> expected;
            if (kind.lineBefore) {
                expected.push_back(*kind.lineBefore);
            }
            expected.push_back("http://" + server.address() + kind.loggedTarget);
            if (kind.replyLine) {
                expected.push_back(*kind.replyLine + outcome.replyText);
            }
            expected.push_back(outcome.lastLine(kind));
            EXPECT_EQ(log.lines(), expected);
        }
    }
}

// Only the string "01" counts as accepted. An array body, the number 1, null, "1" or a missing
// code all give -2. The err value is logged as text, an object err as JSON, and a missing err as
// "(null)".
TEST_F(AuthRequestsTest, RepliesOfTheWrongShape) {
    struct Case {
        const char* body;
        int32_t result;
        const char* list;
        std::string lastLine;
    };
    const Case cases[] = {
        {R"([{"code":"01"}])", -2, "null", "HttpInterface Mac error = (null)"},
        {R"({"code":1,"err":"e"})", -2, "null", "HttpInterface Mac error = e"},
        {R"({"code":null})", -2, "null", "HttpInterface Mac error = (null)"},
        {R"({"code":"1","err":"e"})", -2, "null", "HttpInterface Mac error = e"},
        {R"({"err":"e"})", -2, "null", "HttpInterface Mac error = e"},
        {R"({"code":"02","err":{"why":"x"}})", -2, "null",
         R"(HttpInterface Mac error = {"why":"x"})"},
        {R"({"code":"01"})", 0, "null", "list = (null)"},
        {R"({"code":"01","directDeviceList":{"id":1}})", 0, "null", "list = (null)"},
        {R"({"code":"01","directDeviceList":[1,{"id":"a","name":"A"},"x",null,[],{"id":2}]})", 0,
         R"([{"id":"a","name":"A"},{"id":2}])", R"(list = [{"id":"a","name":"A"},{"id":2}])"},
        {R"({"code":"01","directDeviceList":[]})", 0, "[]", "list = []"},
    };
    // An accepted reply whose list is missing or not an array still gives 0, but with no printers.
    // In an array, entries that are not objects are dropped, while objects without a name are
    // kept; an empty array stays [].
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.reply(200, c.body);
        const auto reply = client.ClientAuthenticationToServerByMac(target());
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(printersOf(reply), json::parse(c.list));
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(), c.lastLine);
    }
}

// Without a domain user, the domain request returns -2 before sending or logging anything.
TEST_F(AuthRequestsTest, DomainRequestWithoutDomainIdentitySendsNothing) {
    identity->domainUser.reset();
    EXPECT_EQ(client.ClientAuthenticationToServerByDomain(target()).result, -2);
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(log.lines().empty());
}

// A missing MAC is sent and logged as an empty string, and the request goes through.
TEST_F(AuthRequestsTest, MissingMacAddressIsSentEmpty) {
    identity->mac.reset();
    server.reply(200, R"({"code":"01"})");
    EXPECT_EQ(client.ClientAuthenticationToServerByIP(target()).result, 0);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].target, "/vantorix/printservice/authByIP?mac=");
    EXPECT_EQ(log.lines().front(), R"({"mac":""})");
}

// The class operations send to the recorded server; only an accepted reply replaces the printer
// list, whose readers keep the list they were given.
TEST_F(AuthRequestsTest, TheRecordedServersRepliesKeepThePrinterListOfTheLastSuccess) {
    // The class operations use the address recorded here instead of taking a target.
    HttpInterface::SetServerIp(server.address());
    server.reply(200, std::string(R"({"code":"01","directDeviceList":)") + kEarlierList + "}");
    ASSERT_EQ(HttpInterface::ClientAuthenticationToServerByMac(), 0);
    const auto earlier = HttpInterface::GetPrinterList();
    ASSERT_TRUE(earlier);
    EXPECT_EQ(*earlier, json::parse(kEarlierList));

    server.reply(200, R"({"code":"00","err":"no"})");
    EXPECT_EQ(HttpInterface::ClientAuthenticationToServerByIP(), -2);
    server.reply(500, "");
    EXPECT_EQ(HttpInterface::ClientAuthenticationToServerByUserNameAndPassWord("a", "b"), -1);
    // The refused and the unanswered reply leave the list from the earlier success in place.
    EXPECT_EQ(HttpInterface::GetPrinterList(), earlier);

    server.reply(200, R"({"code":"01"})");
    EXPECT_EQ(HttpInterface::ClientAuthenticationToServerByMac(), 0);
    // An accepted reply without a list clears the list, yet the earlier copy still holds the old
    // printers.
    EXPECT_EQ(HttpInterface::GetPrinterList(), nullptr);
    EXPECT_EQ(*earlier, json::parse(kEarlierList));
    // All four calls reached the server.
    EXPECT_EQ(server.received().size(), 4u);
}

}  // namespace
