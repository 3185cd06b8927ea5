/*
 * Checks that a log line holds the time, GET, the target with the pwd value replaced by six
 * asterisks, and the outcome: accepted with a printer count, refused with the reason, or the bare
 * status.
 */
#include <gtest/gtest.h>

#include "demo-server/DemoLog.h"

TEST(DemoLog, WritesTimeTargetAndOutcomeOnOneLine) {
    const std::string target = "/vantorix/printservice/authbyuserpwd?username=demo&pwd=demo";
    const std::string masked = "/vantorix/printservice/authbyuserpwd?username=demo&pwd=******";
    const nlohmann::json printers = nlohmann::json::array({{{"id", 1}, {"name", "a"}}});
    EXPECT_EQ(demoLogLine("T", target, {200, {{"code", "01"}, {"directDeviceList", printers}}}),
              "T GET " + masked + " -> accepted, printers: 1");
    EXPECT_EQ(demoLogLine("T", target, {200, {{"code", "02"}, {"err", "用户名或密码错误"}}}),
              "T GET " + masked + " -> refused: 用户名或密码错误");
    // Masking also applies outside the service path, and a non-200 reply is described by its
    // status alone.
    EXPECT_EQ(demoLogLine("T", "/x?pwd=demo", {404, {{"err", "not found"}}}),
              "T GET /x?pwd=****** -> 404");
}
