/*
 * Measures the longest gap between 1 ms ticks of a precise timer while a scenario runs inside a
 * local event loop.
 */
#include "support/Stalls.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "support/Marks.h"

namespace bench {

TickedRun runWithTicks(std::chrono::milliseconds limit, const std::function<void()>& scenario,
                       const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    int64_t last = monotonicNs();
    int64_t longest = 0;
    TickedRun run;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const int64_t now = monotonicNs();
        longest = std::max(longest, now - last);
        last = now;
        // done is asked only until it first holds; that tick's time is kept and the loop quits
        // before limit.
        if (done && !run.doneNs && done()) {
            run.doneNs = now;
            loop.quit();
        }
    });
    ticker.start();
    // The scenario is queued rather than called, so it starts inside the loop and any stall it
    // causes is measured.
    QTimer::singleShot(0, scenario);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    run.longestStallMs = static_cast<double>(longest) / 1e6;
    return run;
}

}  // namespace bench
