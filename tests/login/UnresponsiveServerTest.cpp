#include <QTimer>
#include <QtTest/QTest>
#include <atomic>
#include <future>
#include <memory>

#include "LoginTestFixture.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "support/RawServer.h"

namespace {

using namespace std::chrono_literals;

// Longer than any wait of these tests: a request that ends while they wait was cancelled.
constexpr std::chrono::milliseconds kNeverTimesOut = 1h;

class UnresponsiveServer : public LoginTest {
protected:
    UnresponsiveServer() : controller(controls, services(kNeverTimesOut)) {
        controller.setExitHandlerForTesting([](int) { ADD_FAILURE() << "the window ended"; });
        controller.test();
    }

    UiViewController controller;
};

}  // namespace

TEST_F(UnresponsiveServer, TheWindowKeepsAnsweringWhileVerifyWaits) {
    // Holds the request without a word until the test lets it go; then the connection just closes.
    std::promise<void> letGo;
    RawServer silent([held = letGo.get_future().share()](RawServer::Connection&) {
        held.wait_for(RawServer::kConnectionLimit);
    });
    controls[TextOutlet::ServerIP].text = silent.address();
    controls[TextOutlet::UserName].text = "张三";
    controls[TextOutlet::UserPassWord].text = "pw";

    controller.VerifyAuth();
    // Counts the main thread's timer events that arrive while the task is stuck in the request.
    int ticksWhileWaiting = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!controller.tasks().settled() && silent.connected()) {
            ++ticksWhileWaiting;
        }
    });
    ticker.start(10);
    // Generous, only to tell a window that answers from one that hangs.
    const bool answered = QTest::qWaitFor([&] { return ticksWhileWaiting >= 5; }, 20000);
    letGo.set_value();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(tasksEnded(controller, 20000));
    EXPECT_EQ(controls[TextOutlet::AuthMessageDisplay].text, "连接服务器失败");
}

namespace {

// A server that takes the request and never answers; closed turns true once the client hangs up
// (and stays false when the connection ends at the server's own limit).
struct SilentServer {
    std::atomic<bool> closed{false};
    RawServer server{
        [this](RawServer::Connection& connection) { closed = connection.waitForClose(); }};
};

}  // namespace

TEST_F(UnresponsiveServer, ANewerPressCancelsTheRequestStillWaiting) {
    SilentServer silent;
    controls[TextOutlet::ServerIP].text = silent.server.address();
    controls[TextOutlet::UserName].text = "张三";
    controls[TextOutlet::UserPassWord].text = "pw";
    controller.VerifyAuth();
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.server.connected(); }, 20000));

    // Even a press that sends nothing itself.
    controls[TextOutlet::ServerIP].text = "";
    controller.VerifyAuth();
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.closed.load(); }, 20000));
    EXPECT_TRUE(tasksEnded(controller, 20000));
    EXPECT_EQ(controls[TextOutlet::AuthMessageDisplay].text, "请输入服务器地址");
}

TEST_F(LoginTest, AControllerGoneHasCancelledAndEndedItsTasks) {
    SilentServer silent;
    auto controller = std::make_unique<UiViewController>(controls, services(kNeverTimesOut));
    controls[TextOutlet::ServerIP].text = silent.server.address();
    controls[TextOutlet::UserName].text = "张三";
    controls[TextOutlet::UserPassWord].text = "pw";
    controller->VerifyAuth();
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.server.connected(); }, 20000));
    controller.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.closed.load(); }, 20000));
}
