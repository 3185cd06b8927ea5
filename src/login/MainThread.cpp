#include "login/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <condition_variable>
#include <mutex>

namespace {

// Orders every hand-off: a task posts its call while holding it, and the main thread takes it
// before it reads anything of the call. So all a task wrote before the call is published to the
// main thread, and all the work did is published back, by a lock that ThreadSanitizer can see
// (Qt's own blocking call waits on a futex it cannot).
std::mutex handOffMutex;

struct Call {
    explicit Call(const std::function<void()>& task) : work(task) {}

    const std::function<void()>& work;
    bool ran = false;
    bool done = false;
    std::condition_variable finished;
};

}  // namespace

bool runOnMainThread(const QPointer<QObject>& context, const std::function<void()>& work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() == application->thread()) {
        if (context.isNull()) {
            return false;
        }
        work();
        return true;
    }
    // Posted to the application, which outlives every window, and the context checked on the main
    // thread: that is where the context is destroyed, so the check cannot race with it.
    Call call(work);
    std::unique_lock lock(handOffMutex);
    QMetaObject::invokeMethod(
        application,
        [&call, &context] {
            const std::lock_guard mainLock(handOffMutex);
            call.ran = !context.isNull();
            if (call.ran) {
                call.work();
            }
            call.done = true;
            call.finished.notify_one();
        },
        Qt::QueuedConnection);
    call.finished.wait(lock, [&call] { return call.done; });
    return call.ran;
}
