#include "support/FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "support/Marks.h"

namespace bench {
namespace {

// Longer than anything a window does in the turns of the event loop after it is shown, shorter
// than a text cursor's first blink (which is stilled while watching anyway).
constexpr std::chrono::milliseconds kSettled{200};

// Watches every event of the application for paints of the window's widgets. A paint and the flush
// that shows it run in one go; the queued call after it marks the end of that painting. The frame
// is complete when no painting has followed the last one for kSettled.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void(int64_t)> done)
        : QObject(window), window_(window), done_(std::move(done)) {
        // A blinking text cursor repaints for ever; still it so the end of painting shows, and
        // give the window back its blink afterwards.
        flashTime_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        settled_.setSingleShot(true);
        settled_.setInterval(kSettled);
        connect(&settled_, &QTimer::timeout, this, [this] {
            QApplication::instance()->removeEventFilter(this);
            QApplication::setCursorFlashTime(flashTime_);
            done_(lastEndNs_);
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_ && !endPending_) {
            endPending_ = true;
            settled_.stop();
            QTimer::singleShot(0, this, [this] {
                endPending_ = false;
                lastEndNs_ = monotonicNs();
                settled_.start();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void(int64_t)> done_;
    int flashTime_ = 0;
    bool endPending_ = false;
    int64_t lastEndNs_ = 0;
    QTimer settled_;
};

}  // namespace

void whenFirstFrameComplete(QWidget* window, std::function<void(int64_t endNs)> done) {
    QApplication::instance()->installEventFilter(new FrameWatch(window, std::move(done)));
}

}  // namespace bench
