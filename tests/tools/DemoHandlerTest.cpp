/*
 * Drives handleDemoRequest through a table of rows, each giving the data, the refuse flag, the
 * path and query, and the expected status and body; a second test pins the default printer list.
 * Accepted answers carry code "01" with the configured printers. Refusals carry code "02" with a
 * reason. Paths outside the four known names give 404 whatever the refuse flag says.
 */
#include <gtest/gtest.h>

#include "demo-server/DemoHandler.h"

namespace {

// The accepted body for the default data, built once and shared by every row that expects
// acceptance.
const nlohmann::json kAccepted = {{"code", "01"},
                                  {"directDeviceList", defaultDemoAccounts().printers}};

nlohmann::json refused(const char* reason) {
    return {{"code", "02"}, {"err", reason}};
}

// Replaces the default "*" entry, so only this one address passes the MAC check.
DemoAccounts onlyKnownMac() {
    DemoAccounts data = defaultDemoAccounts();
    data.macAddresses = {"00:0A:FF:10:3C:07"};
    return data;
}

// One table row; what labels the row in failure output.
struct Case {
    const char* what;
    DemoAccounts data;
    bool refuseAll;
    std::string path;
    DemoQuery query;
    int status;
    nlohmann::json body;
};

}  // namespace

TEST(DemoHandler, AcceptsRefusesOrRejectsEachRequest) {
    const std::string prefix = "/vantorix/printservice/";
    const DemoAccounts standard = defaultDemoAccounts();
    // The mac key is present but empty, which the user-and-password check ignores.
    const DemoQuery demoUser = {{"username", "demo"}, {"pwd", "demo"}, {"mac", ""}};
    const DemoQuery domainUser = {{"domain", "CORP"}, {"domainUser", "anyone"}, {"mac", "X"}};
    // The lower-case form of onlyKnownMac's address, so the listed-MAC row also shows that the
    // comparison ignores ASCII case.
    const DemoQuery knownMac = {{"mac", "00:0a:ff:10:3c:07"}};
    const DemoQuery otherMac = {{"mac", "00:0A:FF:10:3C:08"}};
    // An absent key reads as empty text. A missing username therefore matches no account. An IP
    // request with no mac is refused once the list lacks "*". An empty list (DemoAccounts{})
    // accepts any MAC and hands out an empty printer array.
    const std::vector<Case> cases = {
        {"user and password", standard, false, prefix + "authbyuserpwd", demoUser, 200, kAccepted},
        {"wrong password",
         standard,
         false,
         prefix + "authbyuserpwd",
         {{"username", "demo"}, {"pwd", "Demo"}},
         200,
         refused("用户名或密码错误")},
        {"password of no user",
         standard,
         false,
         prefix + "authbyuserpwd",
         {{"pwd", "demo"}},
         200,
         refused("用户名或密码错误")},
        {"known domain", standard, false, prefix + "authByDomainUser", domainUser, 200, kAccepted},
        {"domain in other case",
         standard,
         false,
         prefix + "authByDomainUser",
         {{"domain", "corp"}, {"domainUser", "x"}},
         200,
         kAccepted},
        {"unknown domain",
         standard,
         false,
         prefix + "authByDomainUser",
         {{"domain", "CORPX"}, {"domainUser", "x"}},
         200,
         refused("域名未被接受")},
        {"any MAC", standard, false, prefix + "authByMac", {{"mac", ""}}, 200, kAccepted},
        {"any MAC, IP request", standard, false, prefix + "authByIP", otherMac, 200, kAccepted},
        {"empty MAC list",
         DemoAccounts{},
         false,
         prefix + "authByIP",
         otherMac,
         200,
         {{"code", "01"}, {"directDeviceList", nlohmann::json::array()}}},
        {"listed MAC", onlyKnownMac(), false, prefix + "authByMac", knownMac, 200, kAccepted},
        {"unlisted MAC", onlyKnownMac(), false, prefix + "authByMac", otherMac, 200,
         refused("MAC地址未登记")},
        {"unlisted MAC, IP request",
         onlyKnownMac(),
         false,
         prefix + "authByIP",
         {},
         200,
         refused("MAC地址未登记")},
        {"refuse flag, user", standard, true, prefix + "authbyuserpwd", demoUser, 200,
         refused("服务器拒绝所有请求")},
        {"refuse flag, domain", standard, true, prefix + "authByDomainUser", domainUser, 200,
         refused("服务器拒绝所有请求")},
        {"refuse flag, MAC", standard, true, prefix + "authByMac", knownMac, 200,
         refused("服务器拒绝所有请求")},
        {"refuse flag, IP", standard, true, prefix + "authByIP", knownMac, 200,
         refused("服务器拒绝所有请求")},
        {"unknown request",
         standard,
         false,
         prefix + "authByCard",
         knownMac,
         404,
         {{"err", "not found"}}},
        {"name case matters",
         standard,
         false,
         prefix + "authbymac",
         knownMac,
         404,
         {{"err", "not found"}}},
        {"outside the service",
         standard,
         false,
         "/authByMac",
         knownMac,
         404,
         {{"err", "not found"}}},
        {"unknown path with refuse flag", standard, true, "/", {}, 404, {{"err", "not found"}}},
    };
    // Each row runs on its own. The refuse-flag rows show the flag overrides queries that would
    // otherwise be accepted, and the 404 rows show that the path is checked before the flag.
    for (const Case& c : cases) {
        const DemoReply reply = handleDemoRequest(c.data, c.refuseAll, c.path, c.query);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(reply.body, c.body) << c.what;
    }
}

// The default data must hold a text id first and a numeric id second, so both kinds reach clients.
TEST(DemoHandler, HandsOutOnePrinterWithATextIdAndOneWithANumber) {
    const nlohmann::json printers = defaultDemoAccounts().printers;
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_TRUE(printers[0]["id"].is_string());
    EXPECT_TRUE(printers[1]["id"].is_number());
    EXPECT_EQ(printers[0]["name"], "一楼彩色打印机");
    EXPECT_EQ(printers[1]["name"], "二楼黑白打印机");
}
