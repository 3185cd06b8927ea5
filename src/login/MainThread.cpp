#include "login/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <condition_variable>
#include <mutex>

void runOnMainThread(const std::function<void()>& work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() == application->thread()) {
        work();
        return;
    }
    // The hand-off goes through a mutex of our own, held while the call is posted, so that
    // everything this thread wrote before (the work and its captures) is published to the main
    // thread, and everything the work did is published back before this thread goes on.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::unique_lock lock(mutex);
    QMetaObject::invokeMethod(
        application,
        [&] {
            std::unique_lock mainLock(mutex);
            work();
            done = true;
            finished.notify_one();
        },
        Qt::QueuedConnection);
    finished.wait(lock, [&] { return done; });
}
