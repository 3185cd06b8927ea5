// Loaded into a window program with LD_PRELOAD by the benchmarks, so that they measure and drive
// the program exactly as it is built and started, with nothing of theirs compiled into it.
//
// It reports moments on standard output as lines "<label> <value>", times in CLOCK_MONOTONIC
// nanoseconds (the clock the harness shares): "loaded" before main, "application" once the
// application is made, "window" when a window is first shown, "shown" when its first frame is
// complete (see FrameWatch) together with "peak", the peak resident memory so far in KiB, and
// "ended" when its event loop has ended, before main returns.
//
// It takes commands on standard input, one a line; widgets are named by their object names:
//   fill <line edit> <text>      sets the text, as typing would
//   select <combo box> <index>   picks an entry; "next" for the one after the current
//   press <button> [<ms>]        clicks, now or ms later; the click is queued behind whatever the
//                                event loop is doing, as a user's press arrives; reports
//                                "press:<button>" when it is posted
//   quit                         ends the event loop as a window's close does; reports "press:quit"
//   await-text <label> <text>    reports "seen" once the label shows text (anew, if it does now)
//   await-count <combo box> <n>  reports "seen" once the combo box holds n entries (likewise)
//   ticks <ms>                   runs a 1 ms timer for ms; reports "stall", its longest gap
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Written at once and whole, on a line of its own even after output of the program's own.
void report(const QString& label, int64_t value = nowNs()) {
    const std::string line = "\n" + label.toStdString() + " " + std::to_string(value) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
}

long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:" && status >> value) {
            return value;
        }
    }
    return 0;
}

template <typename Widget>
Widget* find(const QString& name) {
    Widget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        found = found ? found : window->findChild<Widget*>(name);
    }
    if (found == nullptr) {
        qFatal("bench probe: no widget named %s", qPrintable(name));
    }
    return found;
}

// The first complete frame: the window has been painted, and then nothing of it is painted again
// for kSettled (longer than anything a window does in the loop's turns after it is shown). A
// blinking text cursor would paint for ever, so it is stilled meanwhile. The moment is when the
// last of those paintings had been handed to the platform: a paint and the flush that shows it
// run in one go, and the queued call after the paint marks their end.
class FrameWatch {
public:
    static constexpr std::chrono::milliseconds kSettled{200};

    FrameWatch() {
        settled_.setSingleShot(true);
        settled_.setInterval(kSettled);
        QObject::connect(&settled_, &QTimer::timeout, [this] {
            QApplication::setCursorFlashTime(flashTime_);
            report("shown", lastEndNs_);
            report("peak", peakResidentKiB());
            done_ = true;
        });
    }

    void seeEvent(QObject* watched, QEvent* event) {
        if (done_ || !watched->isWidgetType()) {
            return;
        }
        if (event->type() == QEvent::Show && static_cast<QWidget*>(watched)->isWindow() &&
            !windowShown_) {
            windowShown_ = true;
            report("window");
            flashTime_ = QApplication::cursorFlashTime();
            QApplication::setCursorFlashTime(0);
        } else if (event->type() == QEvent::Paint && windowShown_ && !endPending_) {
            endPending_ = true;
            settled_.stop();
            QTimer::singleShot(0, [this] {
                endPending_ = false;
                lastEndNs_ = nowNs();
                settled_.start();
            });
        }
    }

private:
    QTimer settled_;
    bool windowShown_ = false;
    bool endPending_ = false;
    bool done_ = false;
    int flashTime_ = 0;
    int64_t lastEndNs_ = 0;
};

class Probe : public QObject {
public:
    Probe() : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                [] { report("ended"); });
        // Standard input is watched once the loop runs, as the window's own notifiers are.
        QTimer::singleShot(0, this, [this] {
            auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
            connect(input, &QSocketNotifier::activated, this, [this, input] { readInput(input); });
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        frames_.seeEvent(watched, event);
        checkAwaited();
        return false;
    }

private:
    void readInput(QSocketNotifier* input) {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input->setEnabled(false);
            return;
        }
        pending_.append(buffer, static_cast<qsizetype>(got));
        qsizetype end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending_.left(end));
            pending_.remove(0, end + 1);
            run(line.section(' ', 0, 0), line.section(' ', 1, 1), line.section(' ', 2));
        }
    }

    void run(const QString& command, const QString& name, const QString& rest) {
        if (command == "fill") {
            find<QLineEdit>(name)->setText(rest);
        } else if (command == "select") {
            auto* list = find<QComboBox>(name);
            list->setCurrentIndex(rest == "next" ? (list->currentIndex() + 1) % list->count()
                                                 : rest.toInt());
        } else if (command == "press") {
            press(find<QAbstractButton>(name), std::chrono::milliseconds(rest.toInt()));
        } else if (command == "quit") {
            report("press:quit");
            QCoreApplication::quit();
        } else if (command == "await-text") {
            auto* label = find<QLabel>(name);
            await([label, rest] { return label->text() == rest; });
        } else if (command == "await-count") {
            auto* list = find<QComboBox>(name);
            await([list, count = rest.toInt()] { return list->count() == count; });
        } else if (command == "ticks") {
            runTicks(name.toInt());
        } else {
            qFatal("bench probe: unknown command %s", qPrintable(command));
        }
        checkAwaited();
    }

    void press(QAbstractButton* button, std::chrono::milliseconds after) {
        const auto post = [button, label = "press:" + button->objectName()] {
            report(label);
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        };
        if (after.count() == 0) {
            post();
        } else {
            // A thread of its own, as a timer would wait for the loop; the window lives until a
            // press ends it, so it is still there when the press comes.
            std::thread([post, after] {
                std::this_thread::sleep_for(after);
                post();
            }).detach();
        }
    }

    // A state that holds already counts only once it has been left and reached again, so that a
    // status line showing the last press's outcome waits for the next one.
    void await(std::function<bool()> holds) {
        awaited_ = [holds, left = !holds()]() mutable {
            left = left || !holds();
            return left && holds();
        };
    }

    void checkAwaited() {
        if (awaited_ && awaited_()) {
            awaited_ = nullptr;
            report("seen");
        }
    }

    void runTicks(int ms) {
        auto* ticker = new QTimer(this);
        ticker->setTimerType(Qt::PreciseTimer);
        ticker->setInterval(1);
        auto last = std::make_shared<int64_t>(nowNs());
        auto longest = std::make_shared<int64_t>(0);
        connect(ticker, &QTimer::timeout, this, [last, longest] {
            const int64_t now = nowNs();
            *longest = std::max(*longest, now - *last);
            *last = now;
        });
        QTimer::singleShot(ms, this, [ticker, longest] {
            report("stall", *longest);
            ticker->deleteLater();
        });
        ticker->start();
    }

    FrameWatch frames_;
    QByteArray pending_;
    std::function<bool()> awaited_;
};

void reportLoaded() {
    report("loaded");
}

void startProbe() {
    report("application");
    new Probe;
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(reportLoaded)
Q_COREAPP_STARTUP_FUNCTION(startProbe)
