#include <gtest/gtest.h>

#include "demo-server/DemoLog.h"

TEST(DemoLog, MasksEveryPasswordValueAndNothingElse) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/p?username=demo&pwd=s%20ecret&mac=00%3A0A", "/p?username=demo&pwd=******&mac=00%3A0A"},
        {"/p?pwd=secret", "/p?pwd=******"},
        {"/p?pwd=", "/p?pwd=******"},
        {"/p?p%77d=secret&P%57D=x", "/p?p%77d=******&P%57D=x"},
        {"/p?pwd=a&pwd=b", "/p?pwd=******&pwd=******"},
        {"/p?pwdx=a&xpwd=b&&pwd", "/p?pwdx=a&xpwd=b&&pwd"},
        {"/p", "/p"},
    };
    for (const auto& [target, masked] : cases) {
        EXPECT_EQ(maskPasswordInTarget(target), masked);
    }
}

TEST(DemoLog, WritesTimeTargetAndOutcomeOnOneLine) {
    const std::string target = "/vantorix/printservice/authbyuserpwd?username=demo&pwd=demo";
    const std::string masked = "/vantorix/printservice/authbyuserpwd?username=demo&pwd=******";
    const nlohmann::json printers = nlohmann::json::array({{{"id", 1}, {"name", "a"}}});
    EXPECT_EQ(demoLogLine("T", target, {200, {{"code", "01"}, {"directDeviceList", printers}}}),
              "T GET " + masked + " -> accepted, 1 printers");
    EXPECT_EQ(demoLogLine("T", target, {200, {{"code", "02"}, {"err", "用户名或密码错误"}}}),
              "T GET " + masked + " -> refused: 用户名或密码错误");
    EXPECT_EQ(demoLogLine("T", "/x?pwd=demo", {404, {{"err", "not found"}}}),
              "T GET /x?pwd=****** -> 404");
}
