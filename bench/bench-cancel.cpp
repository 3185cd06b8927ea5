// Cancel while a request is pending: the client presses Verify against a server that never
// answers; once the request has arrived, Cancel is pressed and the time until the process is gone
// is taken. The baseline is the bare window, whose event loop is ended the same normal way.
//   bench-cancel [runs]
#include <QCoreApplication>

#include "harness/Child.h"
#include "harness/Figures.h"
#include "harness/Servers.h"

using namespace std::chrono_literals;

namespace {

// Starts the program, waits until its window is shown and then until prepare says it is ready;
// then presses and gives the milliseconds from the press until the process is gone.
double pressUntilGone(const QString& program, const QString& press,
                      const std::function<void(bench::Child&)>& prepare) {
    bench::Child child(program);
    child.take("shown");
    prepare(child);
    child.send(press);
    const int64_t goneNs = child.waitGone();
    return bench::msBetween(child.take(press == "quit" ? "press:quit" : "press:CancelButton"),
                            goneNs);
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = arguments.size() > 1 ? arguments[1].toInt() : 10;
    const bench::SilentServer silent;

    int requests = 0;
    const auto verifyPending = [&](bench::Child& client) {
        bench::typeLogin(client, silent.address());
        client.send("press VerifyButton");
        if (!bench::until([&] { return silent.requests() > requests; }, 30s)) {
            bench::fail("the Verify never reached the silent server");
        }
        ++requests;
    };
    std::vector<double> clientTimes, bareTimes;
    for (int run = 0; run < runs; ++run) {
        clientTimes.push_back(
            pressUntilGone(bench::clientProgram(), "press CancelButton", verifyPending));
        bareTimes.push_back(
            pressUntilGone(bench::benchProgram("bare-window"), "quit", [](bench::Child&) {}));
    }
    const double worst = bench::maximum(clientTimes);
    bench::printRow(
        {"Cancel with a Verify pending, press until the process is gone (median, worst "
         "of " +
             std::to_string(runs) + ")",
         bench::fixed(bench::median(clientTimes), 2) + " ms, " + bench::fixed(worst, 2) + " ms",
         bench::fixed(bench::median(bareTimes), 2) + " ms, " +
             bench::fixed(bench::maximum(bareTimes), 2) + " ms",
         bench::fixed(bench::median(clientTimes) / bench::median(bareTimes), 2), "≤ 50 ms",
         worst <= 50.0});
}
