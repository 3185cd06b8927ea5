/*
 * Runs the server on a system-chosen loopback port and checks one real GET end to end. It also
 * checks stop before run, a port already in use, and a TLS certificate that cannot be read. The
 * log goes to a string stream so its text can be inspected.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "demo-server/DemoServer.h"

TEST(DemoServer, AnswersAGetOverHttpAndLogsItWithoutThePassword) {
    std::ostringstream log;
    DemoServer server(defaultDemoAccounts(), {}, log);
    // Port 0 lets the system choose; bind returns the port it got, or nothing when binding fails.
    const auto port = server.bind("127.0.0.1", 0);
    ASSERT_TRUE(port);
    // run blocks until stop, so it gets its own thread, which is joined before any result is
    // checked.
    std::thread runner([&] { EXPECT_TRUE(server.run()); });

    httplib::Client client("127.0.0.1", *port);
    // The mac is percent-encoded; the log check below shows it stays encoded while pwd is masked.
    const auto result = client.Get(
        "/vantorix/printservice/"
        "authbyuserpwd?username=demo&pwd=demo&mac=00%3A0A%3AFF%3A10%3A3C%3A07");
    server.stop();
    runner.join();

    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(
        nlohmann::json::parse(result->body),
        (nlohmann::json{{"code", "01"}, {"directDeviceList", defaultDemoAccounts().printers}}));
    const std::string written = log.str();
    EXPECT_NE(written.find(" GET /vantorix/printservice/authbyuserpwd?username=demo&pwd=******&mac="
                           "00%3A0A%3AFF%3A10%3A3C%3A07 -> accepted, printers: 2\n"),
              std::string::npos)
        << written;
    // The plain password must not appear anywhere in the log.
    EXPECT_EQ(written.find("pwd=demo"), std::string::npos);
}

TEST(DemoServer, StopBeforeRunEndsTheRunAtOnce) {
    std::ostringstream log;
    DemoServer server(defaultDemoAccounts(), {}, log);
    ASSERT_TRUE(server.bind("127.0.0.1", 0));
    // Stopping first must not leave run waiting; run still reports success.
    server.stop();
    EXPECT_TRUE(server.run());
}

TEST(DemoServer, RefusesAPortThatAnotherServerHolds) {
    std::ostringstream log;
    DemoServer first(defaultDemoAccounts(), {}, log);
    const auto port = first.bind("127.0.0.1", 0);
    ASSERT_TRUE(port);
    DemoServer second(defaultDemoAccounts(), {}, log);
    EXPECT_FALSE(second.bind("127.0.0.1", *port));
}

TEST(DemoServer, ATlsCertificateItCannotReadMakesItUnusable) {
    std::ostringstream log;
    const DemoServer server(defaultDemoAccounts(), {}, log,
                            DemoTls{"/nonexistent/server.pem", "/nonexistent/server.key"});
    EXPECT_FALSE(server.usable());
}
