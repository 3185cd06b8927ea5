#include <QTimer>
#include <QtTest/QTest>
#include <future>

#include "LoginTestFixture.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "support/RawServer.h"

namespace {

using namespace std::chrono_literals;

class UnresponsiveServer : public LoginTest {
protected:
    UnresponsiveServer() : controller(controls) {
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
        if (controller.activeTasksForTesting() > 0 && silent.connected()) {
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
