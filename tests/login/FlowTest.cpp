/*
 * Drives a UiViewController over the fixture's recording controls against a local TestServer, one
 * press at a time. Each test types into the controls, arranges the server's reply, presses
 * VerifyAuth or ConfirmButton, then waits for the controller's tasks to end before checking the
 * results. Those results are the status messages in order, the focused control, the printer list,
 * what the server received, the settings file and any exit status. The server's request log, the
 * recorded calls, the settings file and the static printer list of HttpInterface are shared across
 * presses. Tests that reuse them clear calls or count received requests as differences.
 */
#include <QtTest/QTest>
#include <algorithm>
#include <future>

#include "HeldReplies.h"
#include "LoginTestFixture.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "settings/Aes256Text.h"
#include "settings/SettingsKeys.h"
#include "support/TestServer.h"

namespace {

using Lines = std::vector<std::string>;

// One record has a string id and one has none of its name: only the two named records are expected
// to reach the list.
const nlohmann::json kPrinters = nlohmann::json::array(
    {{{"id", "P-1"}, {"name", "一楼彩色"}}, {{"id", 2}, {"name", "二楼黑白"}}, {{"id", 3}}});

// Code "01" marks acceptance. The printer records travel under directDeviceList.
std::string acceptedWith(const nlohmann::json& printers) {
    return nlohmann::json{{"code", "01"}, {"directDeviceList", printers}}.dump();
}

const std::string kAccepted = acceptedWith(kPrinters);
const std::string kRefused = R"({"code":"02","err":"denied"})";

// A workstation whose domain probe, once armed, waits until the test lets it go: it holds a task
// after the task has recorded its server and before it sends its request.
struct HeldDomainProbe : FixedHostIdentity {
    // exchange(false) disarms as it reads, so only the first call after arming is held. Later
    // calls return at once.
    std::optional<host::DomainUser> GetDomainAndUserName() override {
        if (armed.exchange(false)) {
            // Tells the test the task has arrived, and so has already recorded its server. It then
            // blocks until the test fulfils the promise behind released, which must be set before
            // arming.
            reached = true;
            released.wait();
        }
        return domainUser;
    }

    std::atomic<bool> armed{false};
    std::atomic<bool> reached{false};
    std::shared_future<void> released;
};

// A controller over recording controls, in a Qt application whose event loop the test turns while
// the authentication task runs.
class LoginFlow : public LoginTest {
protected:
    // probe and server are declared before controller. probe therefore exists when heldServices
    // swaps it in while controller is being constructed.
    LoginFlow() : controller(controls, heldServices()) {
        identity->mac = "00:0A:FF:10:3C:07";
        // Replaces the real exit with a record of the status and of the status line's text at that
        // moment. A test can then check the message shown while the window closes.
        controller.setExitHandlerForTesting([this](int status) {
            exits.push_back(status);
            messageAtExit = controls[TextOutlet::AuthMessageDisplay].text;
        });
        controller.setExitDelayForTesting(kTestExitDelay);
        // test() runs before the calls and log are cleared, so each test sees only what its own
        // presses do.
        controller.test();
        controls.clearCalls();
        log.clear();
    }
    // Every test waits for its tasks before the server and controller are destroyed.
    ~LoginFlow() override { finish(); }

    void type(const std::string& address, const std::string& user, const std::string& password) {
        controls[TextOutlet::ServerIP].text = address;
        controls[TextOutlet::UserName].text = user;
        controls[TextOutlet::UserPassWord].text = password;
    }
    void chooseMode(const std::string& mode) {
        // The calls the selection itself records are cleared, so they never show in messages() or
        // in call lists.
        controls.selectItemWithObjectValue(ListOutlet::AuthModeSelect, mode);
        controls.clearCalls();
    }
    // EXPECT rather than ASSERT: a task that outlives 5 seconds is reported, but the test goes on
    // checking.
    void finish() { EXPECT_TRUE(tasksEnded(controller, 5000)); }
    // Services over the workstation whose domain probe can hold a task, with a short bound.
    UiViewController::Services heldServices() {
        identity = probe;
        return services(std::chrono::milliseconds(500));
    }
    static void waitForRequests(const TestServer& server, size_t count) {
        // Polls while turning the event loop, up to 5 s, until at least count requests have
        // arrived.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.received().size() >= count; }, 5000));
    }
    void waitForMessage(const std::string& message) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return controls[TextOutlet::AuthMessageDisplay].text == message; }, 5000));
    }
    // The messages of the status line, in the order they were shown.
    Lines messages() const {
        Lines shown;
        const std::string prefix = "AuthMessageDisplay.setStringValue(";
        for (const auto& call : controls.calls()) {
            // rfind at position 0 tests for the prefix. The substr then drops the prefix and the
            // closing parenthesis, so "AuthMessageDisplay.setStringValue(验证成功)" yields "验证成功".
            if (call.rfind(prefix, 0) == 0) {
                shown.push_back(call.substr(prefix.size(), call.size() - prefix.size() - 1));
            }
        }
        return shown;
    }

    std::shared_ptr<HeldDomainProbe> probe = std::make_shared<HeldDomainProbe>();
    TestServer server;
    UiViewController controller;
    std::vector<int> exits;
    std::string messageAtExit;
};

}  // namespace

TEST_F(LoginFlow, VerifyShowsEachOutcomeWithItsMessageFocusAndPrinters) {
    const struct {
        const char* name;
        const char* mode;
        std::string user, password;
        std::string reply;  // empty: no listener
        Lines messages;
        // nullopt means no control was given focus.
        std::optional<Outlet> focus;
        Lines printers;
        bool requestSent;
    } cases[] = {
        {"accepted",
         "用户名密码",
         "张三",
         "p w",
         kAccepted,
         {"正在刷新打印机...", "验证成功", "打印机刷新成功"},
         std::nullopt,
         {"刷卡输出", "一楼彩色", "二楼黑白"},
         true},
        {"no user name",
         "用户名密码",
         "",
         "",
         kAccepted,
         {"正在刷新打印机...", "请输入用户名"},
         TextOutlet::UserName,
         {"刷卡输出"},
         false},
        {"no password",
         "用户名密码",
         " ",
         "",
         kAccepted,
         {"正在刷新打印机...", "请输入密码"},
         TextOutlet::UserPassWord,
         {"刷卡输出"},
         false},
        {"wrong password",
         "用户名密码",
         "张三",
         "x",
         kRefused,
         {"正在刷新打印机...", "用户名或密码错误"},
         TextOutlet::UserName,
         {"刷卡输出"},
         true},
        {"mac refused",
         "Mac地址",
         "",
         "",
         kRefused,
         {"正在刷新打印机...", "Mac地址验证失败"},
         std::nullopt,
         {"刷卡输出"},
         true},
        {"ip refused",
         "IP地址",
         "",
         "",
         kRefused,
         {"正在刷新打印机...", "IP地址验证失败"},
         std::nullopt,
         {"刷卡输出"},
         true},
        {"no domain identity",
         "域名",
         "",
         "",
         kAccepted,
         {"正在刷新打印机...", "域名验证失败"},
         std::nullopt,
         {"刷卡输出"},
         false},
        {"server not answering properly",
         "Mac地址",
         "",
         "",
         R"(<html></html>)",
         {"正在刷新打印机...", "连接服务器失败"},
         std::nullopt,
         {"刷卡输出"},
         true},
    };
    // All cases share one controller, one server and one printer list, so each case is measured
    // against the counts from before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = server.received().size();
        chooseMode(c.mode);
        type(server.address(), c.user, c.password);
        server.reply(200, c.reply);
        controller.VerifyAuth();
        finish();
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(controls.firstResponder(), c.focus);
        EXPECT_EQ(controls[ListOutlet::SelectPrinter].items, c.printers);
        EXPECT_EQ(server.received().size(), before + (c.requestSent ? 1 : 0));
        EXPECT_FALSE(controls[TextOutlet::AuthMessageDisplay].hidden);
        controls.clearCalls();
        // Resets the list to its single fixed item so that the next case's expected printers start
        // from it.
        controls[ListOutlet::SelectPrinter].items = {"刷卡输出"};
    }
    EXPECT_TRUE(exits.empty());
}

// Tracing "odd records": B stays. A name equal to the fixed first item is dropped, as are a
// missing name, a null, a number and a non-record. A then stays, the second B goes as a repeat,
// and "" and "a" stay, so "a" and "A" count as different.
TEST_F(LoginFlow, TheRefillListsCardSwipeFirstThenEachNamedPrinterOnceInTheServersOrder) {
    const struct {
        const char* name;
        nlohmann::json printers;
        Lines expected;
    } cases[] = {
        {"odd records",
         nlohmann::json::array({{{"id", 1}, {"name", "B"}},
                                {{"id", 2}, {"name", "刷卡输出"}},
                                {{"id", 3}},
                                {{"id", 4}, {"name", nullptr}},
                                {{"id", 5}, {"name", 7}},
                                "not a record",
                                {{"id", 6}, {"name", "A"}},
                                {{"id", 7}, {"name", "B"}},
                                {{"id", 8}, {"name", ""}},
                                {{"id", 9}, {"name", "a"}}}),
         {"刷卡输出", "B", "A", "", "a"}},
        {"empty", nlohmann::json::array(), {"刷卡输出"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        type(server.address(), "张三", "pw");
        server.reply(200, acceptedWith(c.printers));
        controller.VerifyAuth();
        finish();
        EXPECT_EQ(controls[ListOutlet::SelectPrinter].items, c.expected);
        EXPECT_EQ(controls[ListOutlet::SelectPrinter].selected, 0);
    }
}

TEST_F(LoginFlow, ManyPrintersReachTheListInOneChangeInOrderAndOnce) {
    // Every name comes twice, the second time after all others.
    nlohmann::json printers = nlohmann::json::array();
    Lines expected = {"刷卡输出"};
    // 500 distinct names P0 to P499, then the 250 even-numbered ones again after all of them: 750
    // records become 501 items.
    for (int i = 0; i < 500; ++i) {
        expected.push_back("P" + std::to_string(i));
        printers.push_back({{"id", i}, {"name", expected.back()}});
    }
    for (int i = 0; i < 500; i += 2) {
        printers.push_back({{"id", i}, {"name", "P" + std::to_string(i)}});
    }
    type(server.address(), "张三", "pw");
    server.reply(200, acceptedWith(printers));
    controller.VerifyAuth();
    finish();
    EXPECT_EQ(controls[ListOutlet::SelectPrinter].items, expected);
    Lines listCalls;
    for (const std::string& call : controls.calls()) {
        if (call.rfind("SelectPrinter.", 0) == 0) {
            listCalls.push_back(call);
        }
    }
    // A single whole-list change, not one addition per printer.
    EXPECT_EQ(listCalls, Lines{"SelectPrinter.setItemsWithObjectValues(501 items)"});
}

TEST_F(LoginFlow, TheRequestCarriesWhatWasTypedAtThePress) {
    // Spaces, a plus and a percent sign must arrive as typed after the request's encoding.
    type(server.address(), "张 三", "密 码+%");
    server.reply(200, kAccepted);
    controller.VerifyAuth();
    // Typing after the press changes nothing of the request under way.
    controls[TextOutlet::UserName].text = "later";
    finish();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/vantorix/printservice/authbyuserpwd");
    using Params = std::multimap<std::string, std::string>;
    const Params expected = {
        {"username", "张 三"}, {"pwd", "密 码+%"}, {"mac", "00:0A:FF:10:3C:07"}};
    // Compared as multimaps: any extra, missing or repeated parameter fails.
    EXPECT_EQ(Params(received[0].params.begin(), received[0].params.end()), expected);
}

TEST_F(LoginFlow, AMissingServerAddressStopsBeforeAnyRequest) {
    type("", "张三", "pw");
    controller.VerifyAuth();
    // Confirm meets the same check as Verify: two presses show the same message twice.
    controller.ConfirmButton();
    EXPECT_EQ(messages(), (Lines{"请输入服务器地址", "请输入服务器地址"}));
    EXPECT_EQ(controls.firstResponder(), TextOutlet::ServerIP);
    // No task was started and nothing was logged: the check happens before any work is queued.
    EXPECT_TRUE(controller.tasks().settled());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(LoginFlow, VerifyWithoutAModeSucceedsWithoutARequest) {
    // -1 leaves no mode chosen.
    controls[ListOutlet::AuthModeSelect].selected = -1;
    type(server.address(), "", "");
    controller.VerifyAuth();
    finish();
    EXPECT_EQ(messages(), (Lines{"正在刷新打印机...", "验证成功", "打印机刷新成功"}));
    EXPECT_TRUE(server.received().empty());
}

TEST_F(LoginFlow, ANoReplyEndsInConnectionFailed) {
    // An address where nothing listens, so no reply ever comes.
    const ClosedPort closed;
    chooseMode("IP地址");
    type(closed.address(), "", "");
    controller.VerifyAuth();
    finish();
    EXPECT_EQ(messages(), (Lines{"正在刷新打印机...", "连接服务器失败"}));
}

TEST_F(LoginFlow, ConfirmAcceptedSavesShowsSuccessAndThenEnds) {
    chooseMode("Mac地址");
    type(server.address(), "", "");
    server.reply(200, kAccepted);
    controller.ConfirmButton();
    finish();
    EXPECT_EQ(messages(), (Lines{"正在向服务器验证中...", "登录成功"}));
    const auto saved = savedSettings();
    ASSERT_TRUE(saved);
    // Only the saved mode is checked here. The other saved fields are checked in the test where
    // values change meanwhile.
    EXPECT_EQ(saved->at("AuthMode"), "Mac地址");
    // The printer list is not refilled by a confirmation.
    EXPECT_EQ(controls[ListOutlet::SelectPrinter].items, Lines{"刷卡输出"});
    EXPECT_TRUE(QTest::qWaitFor([this] { return !exits.empty(); }, 5000));
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(messageAtExit, "登录成功");
}

TEST_F(LoginFlow, AfterASavedLoginNoPressStartsAnythingAndTheExitStaysAsScheduled) {
    chooseMode("Mac地址");
    type(server.address(), "", "");
    server.reply(200, kAccepted);
    // A longer delay keeps the exit pending while the later presses are made.
    controller.setExitDelayForTesting(std::chrono::milliseconds(300));
    controller.ConfirmButton();
    waitForMessage("登录成功");
    EXPECT_EQ(controls.calls().back(), "AuthMessageDisplay.setStringValue(登录成功)");
    EXPECT_NE(std::find(controls.calls().begin(), controls.calls().end(), "window.disableInput()"),
              controls.calls().end());
    controls.clearCalls();
    controller.ConfirmButton();
    controller.VerifyAuth();
    finish();
    // Later presses record no call at all and send no request, and the single scheduled exit still
    // comes with status 0.
    EXPECT_TRUE(controls.calls().empty());
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !exits.empty(); }, 5000));
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(messageAtExit, "登录成功");
}

TEST_F(LoginFlow, ConfirmRefusedSavesNothingAndKeepsRunning) {
    chooseMode("Mac地址");
    type(server.address(), "", "");
    server.reply(200, kRefused);
    controller.ConfirmButton();
    finish();
    EXPECT_EQ(messages(), (Lines{"正在向服务器验证中...", "Mac地址验证失败"}));
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    // Lets the exit delay pass to show that no exit was merely still pending.
    passTimersOf(kTestExitDelay);
    EXPECT_TRUE(exits.empty());
}

TEST_F(LoginFlow, ASaveThatFailsIsShownAndTheWindowStays) {
    // Points the settings into a folder that does not exist, so saving fails.
    settingsFile = dir.file("missing-folder/VirtualFile");
    // A controller of its own, built after the path changed. It shares the recording controls, so
    // messages() still sees its status line.
    UiViewController unsaved(controls, services());
    unsaved.setExitHandlerForTesting([this](int status) { exits.push_back(status); });
    unsaved.setExitDelayForTesting(kTestExitDelay);
    type(server.address(), "张三", "pw");
    server.reply(200, kAccepted);
    unsaved.ConfirmButton();
    EXPECT_TRUE(tasksEnded(unsaved, 5000));
    EXPECT_EQ(messages(), (Lines{"正在向服务器验证中...", "保存登录设置失败"}));
    passTimersOf(kTestExitDelay);
    EXPECT_TRUE(exits.empty());
}

TEST_F(LoginFlow, OnlyTheLatestPressIsShownAndEachRequestGoesToItsOwnServer) {
    const nlohmann::json printersA = nlohmann::json::array({{{"id", "A1"}, {"name", "A楼"}}});
    const nlohmann::json printersB = nlohmann::json::array({{{"id", "B1"}, {"name", "B楼"}}});
    TestServer lateA;
    HeldReplies held;
    // The reply from lateA is held until letGo, so the first press is still waiting when the
    // second one finishes.
    held.holdOn(lateA, acceptedWith(printersA));
    server.reply(200, acceptedWith(printersB));

    type(lateA.address(), "user-a", "pw-a");
    controller.VerifyAuth();
    waitForRequests(lateA, 1);
    type(server.address(), "user-b", "pw-b");
    controller.VerifyAuth();
    waitForMessage("打印机刷新成功");
    held.letGo();
    finish();

    EXPECT_EQ(messages(),
              (Lines{"正在刷新打印机...", "正在刷新打印机...", "验证成功", "打印机刷新成功"}));
    EXPECT_EQ(controls[ListOutlet::SelectPrinter].items, (Lines{"刷卡输出", "B楼"}));
    ASSERT_TRUE(HttpInterface::GetPrinterList());
    // The stored printer list is also the newer server's, not the one that arrived last.
    EXPECT_EQ(*HttpInterface::GetPrinterList(), printersB);
    ASSERT_EQ(lateA.received().size(), 1u);
    EXPECT_EQ(lateA.received()[0].params.find("username")->second, "user-a");
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].params.find("username")->second, "user-b");
}

TEST_F(LoginFlow, ALaterPressCancelsTheEarlierRequestInsteadOfSendingItToItsServer) {
    probe->domainUser = host::DomainUser{"alice", "CORP"};
    std::promise<void> letGo;
    probe->released = letGo.get_future().share();
    TestServer serverA;
    serverA.reply(200, kAccepted);
    server.reply(200, kAccepted);
    chooseMode("域名");

    // Arms the probe only after released holds a future, so the held wait has something to wait
    // on.
    probe->armed = true;
    type(serverA.address(), "", "");
    controller.VerifyAuth();
    // Once reached, the first task has recorded server A but not yet sent to it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe->reached.load(); }, 5000));
    type(server.address(), "", "");
    controller.VerifyAuth();
    // The second press's request arrives while the first task is still held.
    waitForRequests(server, 1);
    letGo.set_value();
    finish();

    // The earlier press's request, cancelled before it was sent, went nowhere.
    EXPECT_EQ(serverA.received().size(), 0u);
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(LoginFlow, ConfirmSavesWhatItsServerAcceptedWithThePrinterChosenMeanwhile) {
    HeldReplies held;
    held.holdOn(server, kAccepted);
    controls[ListOutlet::SelectPrinter].items = {"刷卡输出", "一楼彩色", "二楼黑白"};
    // Spaces, an upper-case scheme and a trailing slash around the address. The saved ServerIp is
    // expected in its plain form.
    type(" HTTP://" + server.address() + "/ ", "demo", "demo");
    controller.ConfirmButton();
    waitForRequests(server, 1);
    // The user changes everything while the server takes its time.
    chooseMode("Mac地址");
    type("192.0.2.99", "changed", "other");
    controls.selectItemWithObjectValue(ListOutlet::SelectPrinter, "二楼黑白");
    held.letGo();
    finish();

    EXPECT_EQ(server.received().at(0).params.find("username")->second, "demo");
    const auto saved = savedSettings();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->at("AuthMode"), "用户名密码");
    EXPECT_EQ(saved->at("ServerIp"), server.address());
    EXPECT_EQ(saved->at("UserName"), "demo");
    // Compared with a fresh encryption of the typed password, which holds only while the same text
    // and key always encrypt alike.
    EXPECT_EQ(saved->at("PassWord"), AES256::aes256_encrypt("demo", kPasswordKey).value());
    EXPECT_EQ(saved->at("select_printer_name"), "二楼黑白");
    // 2 is the index of the printer chosen meanwhile in the three-item list set above.
    EXPECT_EQ(saved->at("SelectedPrinter"), 2);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !exits.empty(); }, 5000));
}

TEST_F(LoginFlow, AConfirmAcceptedAfterANewerPressSavesNothingAndTheWindowStays) {
    const nlohmann::json printersB = nlohmann::json::array({{{"id", "B1"}, {"name", "B楼"}}});
    TestServer lateA;
    HeldReplies held;
    // The Confirm to lateA stays unanswered until the Verify to the second server has succeeded.
    held.holdOn(lateA, kAccepted);
    server.reply(200, acceptedWith(printersB));

    type(lateA.address(), "demo", "demo");
    controller.ConfirmButton();
    waitForRequests(lateA, 1);
    type(server.address(), "demo", "demo");
    controller.VerifyAuth();
    waitForMessage("打印机刷新成功");
    held.letGo();
    finish();
    passTimersOf(kTestExitDelay);

    EXPECT_EQ(controls[TextOutlet::AuthMessageDisplay].text, "打印机刷新成功");
    EXPECT_EQ(*HttpInterface::GetPrinterList(), printersB);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    // The late acceptance neither saves nor exits, even after the exit delay has passed.
    EXPECT_TRUE(exits.empty());
}

TEST_F(LoginFlow, AnAddressIsSentAndSavedAsHostAndPortOrNotSentAtAll) {
    const std::string address = server.address();
    // The port is everything after the first colon of host:port.
    const std::string port = address.substr(address.find(':') + 1);
    server.reply(200, kAccepted);
    chooseMode("Mac地址");
    // One row of each way through the flow; every form of address is tabled in the address tests.
    const std::string missing = "请输入服务器地址";
    const std::string malformed = "服务器地址格式不正确";
    const struct {
        std::string typed;
        std::string sent;  // empty: refused, nothing sent, and the message says why
        std::string refusal = {};
    } cases[] = {
        {address, address},
        // Sent and saved in its plain form, not as typed.
        {" HtTp://" + address + "/ ", address},
        {"localhost:" + port, "localhost:" + port},
        {"", "", missing},
        {"ftp://" + address, "", malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("typed: " + c.typed);
        // Removing the file first means each case's save, or its absence, is its own.
        std::filesystem::remove(settingsFile);
        controls.clearCalls();
        const size_t before = server.received().size();
        controls[TextOutlet::ServerIP].text = c.typed;
        // A window takes no press after a saved login: each press is that of a window of its own.
        UiViewController pressed(controls, services());
        pressed.setExitHandlerForTesting([](int) {});
        pressed.ConfirmButton();
        EXPECT_TRUE(tasksEnded(pressed, 5000));
        const auto received = server.received();
        // An empty sent column marks a refused address: only the reason is shown, focus goes to
        // the address field, and nothing is sent or saved.
        if (c.sent.empty()) {
            EXPECT_EQ(messages(), Lines{c.refusal});
            EXPECT_EQ(controls.firstResponder(), TextOutlet::ServerIP);
            EXPECT_EQ(received.size(), before);
            EXPECT_FALSE(std::filesystem::exists(settingsFile));
            continue;
        }
        ASSERT_EQ(received.size(), before + 1);
        // The Host header carries the address as it was sent, so the plain host:port form is
        // checked there.
        const auto host = received.back().headers.find("Host");
        ASSERT_NE(host, received.back().headers.end());
        EXPECT_EQ(host->second, c.sent);
        // The Mac mode chosen above decides the path.
        EXPECT_EQ(received.back().path, "/vantorix/printservice/authByMac");
        const auto saved = savedSettings();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->at("ServerIp"), c.sent);
    }
}

// https typed for a plain HTTP server: the handshake fails, the user sees a failed connection, and
// nothing reaches the server in plain HTTP or is saved.
TEST_F(LoginFlow, AnHttpsAddressOfAPlainServerIsAFailedConnection) {
    server.reply(200, kAccepted);
    chooseMode("Mac地址");
    controls[TextOutlet::ServerIP].text = "https://" + server.address();
    controller.ConfirmButton();
    EXPECT_TRUE(tasksEnded(controller, 5000));
    EXPECT_EQ(messages(), (Lines{"正在向服务器验证中...", "连接服务器失败"}));
    // No request reached the plain server: the received list stays empty.
    EXPECT_TRUE(server.received().empty());
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
}
