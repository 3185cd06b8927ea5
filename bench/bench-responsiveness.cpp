// Responsiveness: the longest time the client's event loop goes without running a 1 ms timer
// while a Verify waits on a server that never answers, and while the mode is switched round all
// four modes (whose host probes run on the main thread). The baseline is the same window, idle,
// sampled as long.
//   bench-responsiveness [seconds per scenario]
#include <QCoreApplication>
#include <QTimer>

#include "harness/Child.h"
#include "harness/Figures.h"
#include "harness/Servers.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kModeSwitchInterval = 20ms;

// The longest gap between the client's ticks while scenario runs, in ms.
double longestStall(bench::Child& client, std::chrono::milliseconds duration,
                    const std::function<void()>& scenario) {
    client.send("ticks " + QString::number(duration.count()));
    scenario();
    return static_cast<double>(client.take("stall", duration + 30s)) / 1e6;
}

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const std::chrono::seconds duration{arguments.size() > 1 ? arguments[1].toInt() : 4};
    const bench::SilentServer silent;
    bench::Child client(bench::clientProgram());
    client.take("shown");
    bench::typeLogin(client, silent.address());

    const double idle = longestStall(client, duration, [] {});

    QTimer switcher;
    int switches = 0;
    QObject::connect(&switcher, &QTimer::timeout, [&] {
        client.send("select AuthModeSelect next");
        ++switches;
    });
    const double switching =
        longestStall(client, duration, [&] { switcher.start(kModeSwitchInterval); });
    switcher.stop();
    // Back to the user name and password, whose fields the Verify below sends.
    client.send("select AuthModeSelect 0");
    bench::typeLogin(client, silent.address());

    const double verifying =
        longestStall(client, duration, [&] { client.send("press VerifyButton"); });
    if (silent.requests() != 1) {
        bench::fail("the Verify never reached the silent server");
    }
    client.send("press CancelButton");
    client.waitGone();

    const std::string seconds = std::to_string(duration.count()) + " s";
    bench::printRow(stallRow("Longest main-loop stall while a Verify waits on a silent server (" +
                                 seconds + ", 1 ms ticks)",
                             verifying, idle));
    bench::printRow(stallRow("Longest main-loop stall while switching modes (" +
                                 std::to_string(switches) + " switches in " + seconds +
                                 ", 1 ms ticks)",
                             switching, idle));
}
