#include "support/FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace bench {
namespace {

// Watches every event of the application for the first paint of a widget of the window. The paint
// and the flush that shows it run in one go; the queued call runs right after both.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> done)
        : QObject(window), window_(window), done_(std::move(done)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            QApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { done_(); });
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> done_;
};

}  // namespace

void whenFirstPainted(QWidget* window, std::function<void()> done) {
    QApplication::instance()->installEventFilter(new FirstPaintWatch(window, std::move(done)));
}

}  // namespace bench
