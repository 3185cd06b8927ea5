// Refill: the client's window (in-process) given a printer list of 1,000, 10,000 and 20,000
// records, shown the way an accepted Verify shows it: the main thread's RefreshDisplay with a
// success and the list. For each size the longest main-loop stall (a 1 ms timer) and the time until
// the printer list holds all entries ("刷卡输出" and every name), asked between events, whatever
// the refill does inside. Then Cancel pressed at several moments of a 20,000 refill: the time from
// the press (posted as a user's press is, whether or not the loop is free) until the window ends
// the process. Baselines: the same loop idle, and Cancel in the idle window.
//   bench-refill [runs per size]
#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/Figures.h"
#include "support/InProcess.h"
#include "support/Marks.h"
#include "support/Stalls.h"

namespace {

using namespace std::chrono_literals;

constexpr int kSizes[] = {1000, 10000, 20000};
constexpr int kCancelSize = 20000;
// Moments of the Cancel press, as parts of the time the refill took without one.
constexpr double kCancelMoments[] = {0.0, 0.25, 0.5, 0.75, 0.95};
constexpr double kGoalMs = 50;
constexpr auto kRefillLimit = 120s;
constexpr int64_t kAfterCancelNs = 2'000'000'000;

// 20000 as "20,000".
std::string withSeparators(int number) {
    return QLocale(QLocale::English).toString(number).toStdString();
}

class Refills {
public:
    explicit Refills(bench::InProcess& client)
        : client_(client), list_(client.product().printerList()) {
        client.product().controller().setExitHandlerForTesting([this](int) {
            int64_t none = 0;
            exitNs_.compare_exchange_strong(none, bench::monotonicNs());
        });
    }

    // Fills the list with size new names through RefreshDisplay, with Cancel pressed after
    // cancelAfter when given; the loop's figures until the list holds them all.
    bench::TickedRun refill(int size, std::optional<std::chrono::nanoseconds> cancelAfter = {}) {
        ++round_;
        auto records = std::make_shared<nlohmann::json>(nlohmann::json::array());
        std::string last;
        for (int i = 0; i < size; ++i) {
            last = "第" + std::to_string(round_) + "轮 打印机 " + std::to_string(i);
            records->push_back({{"id", std::to_string(i)}, {"name", last}});
        }
        const QString lastName = QString::fromStdString(last);
        exitNs_ = 0;
        std::thread presser;
        const auto run = bench::runWithTicks(
            kRefillLimit,
            [&] {
                const int64_t startNs = bench::monotonicNs();
                // Shown from the loop, as a finished task's continuation is.
                QMetaObject::invokeMethod(
                    list_,
                    [this, records] {
                        client_.product().controller().RefreshDisplay({0, records});
                    },
                    Qt::QueuedConnection);
                if (cancelAfter) {
                    presser = std::thread([this, startNs, after = *cancelAfter] {
                        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                            std::chrono::nanoseconds(startNs) + after));
                        pressCancel();
                    });
                }
            },
            [&] {
                if (list_->count() == size + 1 && list_->itemText(size) == lastName) {
                    return true;
                }
                // A refill that Cancel stops need not end; the window would be gone.
                const int64_t exitNs = exitNs_;
                return exitNs != 0 && bench::monotonicNs() - exitNs > kAfterCancelNs;
            });
        if (presser.joinable()) {
            presser.join();
        }
        if (!run.doneNs && !cancelAfter) {
            std::fprintf(stderr, "the refill of %d printers did not end\n", size);
            client_.finish(1);
        }
        return run;
    }

    // Presses Cancel as a user's press arrives: queued behind whatever the loop is doing.
    void pressCancel() {
        exitNs_ = 0;
        pressNs_ = bench::monotonicNs();
        QPushButton* cancel = client_.product().button("CancelButton");
        QMetaObject::invokeMethod(
            cancel, [cancel] { cancel->click(); }, Qt::QueuedConnection);
    }

    // Milliseconds from the last press of Cancel until the window ended the process, after
    // running the loop until it did.
    double cancelTaken() {
        bench::runWithTicks(
            kRefillLimit, [] {}, [this] { return exitNs_ != 0; });
        if (exitNs_ == 0) {
            std::fprintf(stderr, "Cancel never took effect\n");
            client_.finish(1);
        }
        return bench::msBetween(pressNs_, exitNs_);
    }

private:
    bench::InProcess& client_;
    QComboBox* list_;
    int round_ = 0;
    int64_t pressNs_ = 0;
    std::atomic<int64_t> exitNs_{0};
};

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 2;
    bench::InProcess client(argc, argv);
    Refills refills(client);

    const double idle = bench::runWithTicks(2s, [] {}).longestStallMs;
    std::vector<double> idleCancels;
    for (int run = 0; run < 5; ++run) {
        refills.pressCancel();
        idleCancels.push_back(refills.cancelTaken());
    }

    double cancelSizeDoneMs = 0;
    for (const int size : kSizes) {
        std::vector<double> stalls, dones;
        for (int run = 0; run < runs; ++run) {
            const int64_t startNs = bench::monotonicNs();
            const auto ticked = refills.refill(size);
            stalls.push_back(ticked.longestStallMs);
            dones.push_back(bench::msBetween(startNs, *ticked.doneNs));
        }
        if (size == kCancelSize) {
            cancelSizeDoneMs = bench::median(dones);
        }
        const double stall = bench::maximum(stalls);
        bench::Row row{
            "Refill of " + withSeparators(size) +
                " printers by RefreshDisplay: longest main-loop stall, time until the "
                "list holds all (worst and median of " +
                std::to_string(runs) + ", 1 ms ticks)",
            bench::fixed(stall, 1) + " ms, " + bench::fixed(bench::median(dones), 1) + " ms",
            bench::fixed(idle, 1) + " ms (idle)",
            "-",
            "stall ≤ 50 ms",
            std::nullopt};
        bench::judge(row, stall <= kGoalMs, idle);
        bench::printRow(row, client.table());
    }

    std::vector<double> cancels;
    std::string moments;
    for (const double part : kCancelMoments) {
        const auto after = std::chrono::nanoseconds(
            static_cast<int64_t>(std::max(1.0, part * cancelSizeDoneMs) * 1e6));
        refills.refill(kCancelSize, after);
        cancels.push_back(refills.cancelTaken());
        moments += std::string(moments.empty() ? "" : ", ") + bench::fixed(cancels.back(), 1);
    }
    const double worst = bench::maximum(cancels);
    bench::Row row{"Cancel during the refill of " + withSeparators(kCancelSize) +
                       " printers, press until the window ends the process (pressed at 0, 25, "
                       "50, 75 and 95 % of the refill; worst, then each)",
                   bench::fixed(worst, 1) + " ms (" + moments + ")",
                   bench::fixed(bench::median(idleCancels), 2) + " ms (idle window)",
                   "-",
                   "≤ 50 ms",
                   std::nullopt};
    bench::judge(row, worst <= kGoalMs, idle);
    bench::printRow(row, client.table());
    std::fprintf(client.table(),
                 "> Refill runs: load average %s; idle loop's longest stall %s ms.\n",
                 bench::loadAverage().c_str(), bench::fixed(idle, 1).c_str());
    client.finish(0);
}
