// The request: a Verify round trip in the client's window (in-process), from the press to
// "打印机刷新成功", against a local server that accepts at once, alternating with one bare libcurl
// GET of the same URL in the same process. Then the first round trip of a fresh process, where the
// client loads its HTTP transport, against the first GET of a fresh bare window that has libcurl
// linked from its start (alternating child processes). Then the bound: against a server that
// never answers, the time from the press to "连接服务器失败".
//   bench-request [round trips] [bound runs] [fresh processes]
#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "support/BareGet.h"
#include "support/BenchFiles.h"
#include "support/ChildProcess.h"
#include "support/Figures.h"
#include "support/InProcess.h"
#include "support/Marks.h"
#include "support/SilentServer.h"
#include "support/TestServer.h"

namespace {

constexpr const char* kPrinters =
    R"({"code":"01","directDeviceList":[{"id":"1","name":"一楼打印机"},)"
    R"({"id":2,"name":"二楼彩色打印机"},{"id":"3","name":"财务室打印机"}]})";
constexpr std::chrono::seconds kPressLimit{20};

// Presses Verify and runs the event loop until the status line has been given text; the
// milliseconds in between. Returns once the press's task has ended.
double pressUntilShown(bench::InProcess& client, const QString& text) {
    bench::ProductWindow& product = client.product();
    QLabel* status = product.statusLine();
    QEventLoop loop;
    int64_t shownNs = 0;
    client.application().afterHandOff = [&] {
        if (shownNs == 0 && status->text() == text) {
            shownNs = bench::monotonicNs();
            loop.quit();
        }
    };
    QTimer::singleShot(kPressLimit, &loop, &QEventLoop::quit);
    const int64_t pressNs = bench::monotonicNs();
    product.button("VerifyButton")->click();
    loop.exec();
    client.application().afterHandOff = nullptr;
    if (shownNs == 0) {
        std::fprintf(stderr, "\"%s\" never appeared\n", text.toUtf8().constData());
        client.finish(1);
    }
    while (product.controller().activeTasksForTesting() != 0) {
        QCoreApplication::processEvents();
        QThread::usleep(100);
    }
    return bench::msBetween(pressNs, shownNs);
}

// One GET with nothing but libcurl's defaults; the milliseconds it took.
double bareGet(const std::string& url) {
    const int64_t startNs = bench::monotonicNs();
    const std::string error = bench::getAndDiscard(url);
    const int64_t endNs = bench::monotonicNs();
    if (!error.empty()) {
        std::fprintf(stderr, "bare GET failed: %s\n", error.c_str());
        std::exit(1);
    }
    return bench::msBetween(startNs, endNs);
}

// A child's first round trip: milliseconds from its "press" mark to its "refreshed" mark.
double firstRoundTrip(const std::vector<std::string>& arguments) {
    bench::ChildProcess child(arguments);
    const auto refreshed = child.waitForMark("refreshed", kPressLimit);
    const auto end = child.wait();
    const auto press = bench::findMark(end.output, "press");
    if (!refreshed || !press) {
        std::fprintf(stderr, "%s never had its reply\n", arguments[0].c_str());
        std::exit(1);
    }
    return bench::msBetween(*press, *refreshed);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int roundTrips = argc > 1 ? std::atoi(argv[1]) : 100;
    const int boundRuns = argc > 2 ? std::atoi(argv[2]) : 3;
    const int freshRuns = argc > 3 ? std::atoi(argv[3]) : 15;
    // For the bare GETs; the client sets libcurl up in its transport module.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    bench::InProcess client(argc, argv);
    bench::ProductWindow& product = client.product();

    TestServer answering;
    answering.reply(200, kPrinters);
    product.typeCredentials(answering.address());
    const QString refreshed = QStringLiteral("打印机刷新成功");
    pressUntilShown(client, refreshed);
    const std::string url = "http://" + answering.address() + answering.received().back().target;
    bareGet(url);
    std::vector<double> verifies, gets;
    for (int run = 0; run < roundTrips; ++run) {
        verifies.push_back(pressUntilShown(client, refreshed));
        gets.push_back(bareGet(url));
    }
    const double verify = bench::median(verifies);
    const double get = bench::median(gets);
    const std::string what =
        "Verify round trip, press to \"打印机刷新成功\", local server (median, "
        "fastest of " +
        std::to_string(roundTrips) + ")";
    const auto figures = [](const std::vector<double>& times) {
        return bench::fixed(bench::median(times), 2) + " ms, " +
               bench::fixed(bench::minimum(times), 2) + " ms";
    };
    bench::printRow({what, figures(verifies), figures(gets) + " (bare GET)",
                     bench::fixed(verify / get, 2), "≤ 1.2× + 1 ms", verify <= 1.2 * get + 1.0},
                    client.table());

    const bench::ScratchFolder scratch;
    const std::string folder = bench::programFolder();
    std::vector<double> firstVerifies, firstGets;
    for (int run = 0; run < freshRuns; ++run) {
        firstVerifies.push_back(
            firstRoundTrip({folder + "/product-window", scratch.file("VirtualFile"),
                            "--first-verify", answering.address()}));
        firstGets.push_back(firstRoundTrip({folder + "/bare-window-libcurl", "--get-once", url}));
    }
    const double firstVerify = bench::median(firstVerifies);
    const double firstGet = bench::median(firstGets);
    bench::printRow({"First Verify of a fresh process, which loads the HTTP transport, press to "
                     "\"打印机刷新成功\" (median, fastest of " +
                         std::to_string(freshRuns) + ")",
                     figures(firstVerifies), figures(firstGets) + " (first GET, libcurl linked)",
                     bench::fixed(firstVerify / firstGet, 2), "≤ 1.2× + 1 ms",
                     firstVerify <= 1.2 * firstGet + 1.0},
                    client.table());

    bench::SilentServer silent;
    product.typeCredentials(silent.address());
    std::vector<double> bounds;
    for (int run = 0; run < boundRuns; ++run) {
        bounds.push_back(pressUntilShown(client, QStringLiteral("连接服务器失败")) / 1000.0);
    }
    const double earliest = bench::minimum(bounds);
    const double latest = bench::maximum(bounds);
    bench::printRow({"Silent server, press to \"连接服务器失败\" (" + std::to_string(boundRuns) +
                         " runs, earliest–latest)",
                     bench::fixed(earliest, 3) + "–" + bench::fixed(latest, 3) + " s", "-", "-",
                     "9.0–9.1 s", earliest >= 9.0 && latest <= 9.1},
                    client.table());
    client.finish(0);
}
