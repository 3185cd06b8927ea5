// The password, in clear, percent-encoded or enciphered, never reaches standard output or standard
// error, whatever the flows that carry it log.
#include <QtTest/QTest>
#include <algorithm>
#include <cctype>

#include "LoginTestFixture.h"
#include "common/Log.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "settings/Aes256Text.h"
#include "settings/SettingsKeys.h"
#include "support/TestServer.h"

namespace {

// Holds a space, a non-ASCII letter, + and %, so its percent-encoded form differs from the clear
// text and is searched for on its own.
constexpr const char* kPassword = "Pa55 wörd+%secret";
const std::string kAccepted = R"({"code":"01","directDeviceList":[{"id":"P-1","name":"一楼"}]})";
const std::string kRefused = R"({"code":"02","err":"denied"})";

// Lowers byte by byte through unsigned char, so UTF-8 bytes above 127 are valid tolower input; the
// search then also finds hex or percent escapes written in upper case.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class Secrets : public LoginTest {
protected:
    Secrets() : controller(controls, services()) {
        // What really reaches standard error is the point here, not what a capture would see.
        setLogSink({});
        identity->mac = "00:0A:FF:10:3C:07";
        // Exits are recorded instead of ending the process, after a shortened delay.
        controller.setExitHandlerForTesting([this](int status) { exits.push_back(status); });
        controller.setExitDelayForTesting(kTestExitDelay);
    }

    // The reply is queued before the press, since the press sends the request; the wait then
    // allows up to 20000 for the controller's tasks to end.
    void press(void (UiViewController::*button)(), const std::string& reply) {
        server.reply(200, reply);
        (controller.*button)();
        EXPECT_TRUE(tasksEnded(controller, 20000));
    }

    TestServer server;
    UiViewController controller;
    std::vector<int> exits;
};

}  // namespace

TEST_F(Secrets, NoFlowWritesThePasswordInAnyFormToTheConsole) {
    const std::string cipher = AES256::aes256_encrypt(kPassword, kPasswordKey).value();
    writeSettings({{"vantorix",
                    {{"ServerIP_Mode", "1"},
                     {"AuthMode", "用户名密码"},
                     {"ServerIp", server.address()},
                     {"UserName", "张三"},
                     {"PassWord", cipher}}}});

    // Capture starts before test(), so its GetLocaldata log lands in the console text, which shows
    // the capture saw the logging.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    controller.test();
    press(&UiViewController::VerifyAuth, kAccepted);
    // A refused Confirm between the two accepted calls, so a failure path also runs and logs with
    // the password.
    press(&UiViewController::ConfirmButton, kRefused);
    press(&UiViewController::ConfirmButton, kAccepted);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !exits.empty(); }, 20000));
    const std::string console =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

    // Every flow ran with the password and logged through the default sink.
    const auto received = server.received();
    // Three requests, one per press, each carrying the clear password as pwd.
    ASSERT_EQ(received.size(), 3u);
    for (const auto& request : received) {
        EXPECT_EQ(request.params.find("pwd")->second, kPassword);
    }
    EXPECT_EQ(controls[TextOutlet::AuthMessageDisplay].text, "登录成功");
    EXPECT_NE(readFile(settingsFile).find(cipher), std::string::npos);
    EXPECT_NE(console.find("GetLocaldata"), std::string::npos);

    for (const std::string& secret :
         {std::string(kPassword), URLEncodedString(kPassword), cipher}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(lowerCase(console).find(lowerCase(secret)), std::string::npos);
    }
}
