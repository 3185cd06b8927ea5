// Responsiveness: the longest time the main thread's event loop goes without running a 1 ms timer,
// in the client's window (in-process), while a Verify waits on a server that never answers and
// while the mode is switched round all four modes, whose host probes run on the main thread. The
// baseline is the same window, idle, sampled as long.
//   bench-responsiveness [seconds per scenario]
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "support/Figures.h"
#include "support/InProcess.h"
#include "support/Marks.h"
#include "support/SilentServer.h"
#include "support/Stalls.h"

namespace {

constexpr std::chrono::milliseconds kModeSwitchInterval{20};

bench::Row stallRow(const std::string& what, double stall, double idle) {
    bench::Row row{what,
                   bench::fixed(stall, 1) + " ms",
                   bench::fixed(idle, 1) + " ms (idle)",
                   "-",
                   "≤ 16 ms",
                   std::nullopt};
    bench::judge(row, stall <= 16.0, idle);
    return row;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::chrono::milliseconds duration{(argc > 1 ? std::atoi(argv[1]) : 4) * 1000};
    bench::InProcess client(argc, argv);
    bench::ProductWindow& product = client.product();
    bench::SilentServer silent;
    product.typeCredentials(silent.address());

    const double idle = bench::runWithTicks(duration, [] {}).longestStallMs;

    QComboBox* modes = product.modeList();
    QTimer switcher;
    int switches = 0;
    QObject::connect(&switcher, &QTimer::timeout, [&] {
        modes->setCurrentIndex((modes->currentIndex() + 1) % modes->count());
        ++switches;
    });
    const double switching =
        bench::runWithTicks(duration, [&] { switcher.start(kModeSwitchInterval); }).longestStallMs;
    switcher.stop();
    // Back to the user name and password, whose fields the Verify below sends.
    modes->setCurrentIndex(0);
    product.typeCredentials(silent.address());

    const auto pressVerify = [&] { product.button("VerifyButton")->click(); };
    const double verifying = bench::runWithTicks(duration, pressVerify).longestStallMs;
    if (!silent.waitForRequests(1, std::chrono::milliseconds(0))) {
        std::fprintf(stderr, "the Verify never reached the silent server\n");
        client.finish(1);
    }

    const std::string seconds = std::to_string(duration.count() / 1000) + " s";
    bench::printRow(stallRow("Longest main-loop stall while a Verify waits on a silent server (" +
                                 seconds + ", 1 ms ticks)",
                             verifying, idle),
                    client.table());
    bench::printRow(
        stallRow("Longest main-loop stall while switching modes (" + std::to_string(switches) +
                     " switches in " + seconds + ", 1 ms ticks)",
                 switching, idle),
        client.table());
    client.finish(0);
}
