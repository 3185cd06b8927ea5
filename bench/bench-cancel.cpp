// Cancel while a request is pending: the client's window in a child process presses Verify against
// a server that never answers; once the request has arrived, Cancel is pressed and the time until
// the process is gone is taken. The baseline is the bare window, ending on the same signal.
//   bench-cancel [runs]
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "support/BenchFiles.h"
#include "support/ChildProcess.h"
#include "support/Figures.h"
#include "support/Marks.h"
#include "support/SilentServer.h"

namespace {

constexpr std::chrono::seconds kLimit{30};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// Starts the program, waits until its window is shown and, with waitForRequest, until its request
// is pending; then signals the press. The milliseconds from the press to the end of the process.
double pressUntilGone(const std::vector<std::string>& arguments,
                      const std::function<void()>& waitForRequest) {
    bench::ChildProcess child(arguments);
    if (!child.waitForMark("shown", kLimit)) {
        fail("the window was not shown");
    }
    waitForRequest();
    child.poke();
    const auto end = child.wait();
    const auto press = bench::findMark(end.output, "press");
    if (!press || end.status != 0) {
        fail("the program did not end with status 0 on the press");
    }
    return bench::msBetween(*press, end.goneNs);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const bench::ScratchFolder scratch;
    bench::SilentServer silent;
    const std::string folder = bench::programFolder();
    const std::vector<std::string> product = {folder + "/product-window",
                                              scratch.file("VirtualFile"), "--cancel-pending",
                                              silent.address()};
    const std::vector<std::string> bare = {folder + "/bare-window", "--exit-on-input"};

    int requests = 0;
    const auto requestPending = [&] {
        if (!silent.waitForRequests(++requests, kLimit)) {
            fail("the Verify never reached the silent server");
        }
    };
    std::vector<double> productTimes, bareTimes;
    for (int run = 0; run < runs; ++run) {
        productTimes.push_back(pressUntilGone(product, requestPending));
        bareTimes.push_back(pressUntilGone(bare, [] {}));
    }
    const double worst = bench::maximum(productTimes);
    bench::printRow(
        {"Cancel with a Verify pending, press until the process is gone (median, worst "
         "of " +
             std::to_string(runs) + ")",
         bench::fixed(bench::median(productTimes), 2) + " ms, " + bench::fixed(worst, 2) + " ms",
         bench::fixed(bench::median(bareTimes), 2) + " ms, " +
             bench::fixed(bench::maximum(bareTimes), 2) + " ms",
         bench::fixed(bench::median(productTimes) / bench::median(bareTimes), 2), "≤ 50 ms",
         worst <= 50.0});
}
