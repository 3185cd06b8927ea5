#pragma once

#include <QApplication>
#include <QEvent>
#include <functional>

namespace bench {

// The application of the in-process benchmarks. Work that a task thread hands to the main thread
// arrives as a queued call; after each one it calls afterHandOff, so that a benchmark sees a
// message the moment the window has been given it, without polling.
class WatchedApplication : public QApplication {
public:
    using QApplication::QApplication;

    std::function<void()> afterHandOff;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool handOff = event->type() == QEvent::MetaCall;
        const bool result = QApplication::notify(receiver, event);
        if (handOff && afterHandOff) {
            afterHandOff();
        }
        return result;
    }
};

}  // namespace bench
