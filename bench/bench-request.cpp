// The request: the client's Verify round trip, from the press to "打印机刷新成功", against the
// demo server on this machine, alternating with one bare libcurl GET of the same URL from this
// process. Then the first round trip of a fresh process, where the client loads its HTTP
// transport, against the first GET of a fresh bare window that has libcurl linked from its start
// (alternating processes). Then the bound: against a server that never answers, the time from the
// press to "连接服务器失败".
//   bench-request [round trips] [bound runs] [fresh processes]
#include <curl/curl.h>

#include <QCoreApplication>

#include "harness/Child.h"
#include "harness/Figures.h"
#include "harness/Servers.h"

using namespace std::chrono_literals;

namespace {

const QString kRefreshed = QStringLiteral("打印机刷新成功");

// Presses Verify and waits until the status line shows text; the milliseconds in between.
double pressUntilShown(bench::Child& window, const QString& text) {
    window.send("await-text AuthMessageDisplay " + text);
    window.send("press VerifyButton");
    const int64_t seenNs = window.take("seen", 20s);
    return bench::msBetween(window.take("press:VerifyButton"), seenNs);
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// One GET with nothing but libcurl's defaults; the milliseconds it took.
double bareGet(const QByteArray& url) {
    const int64_t startNs = bench::monotonicNs();
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);
    const CURLcode result = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    if (result != CURLE_OK) {
        bench::fail(QString("bare GET failed: ") + curl_easy_strerror(result));
    }
    return bench::msBetween(startNs, bench::monotonicNs());
}

// The first round trip of a fresh window program, which is then closed as a user would.
double firstRoundTrip(const QString& program, const QStringList& arguments, const QString& server,
                      const QString& close) {
    bench::Child window(program, arguments);
    window.take("shown");
    if (!server.isEmpty()) {
        bench::typeLogin(window, server);
    }
    const double taken = pressUntilShown(window, kRefreshed);
    window.send(close);
    window.waitGone();
    return taken;
}

std::string medianAndFastest(const std::vector<double>& times) {
    return bench::fixed(bench::median(times), 2) + " ms, " +
           bench::fixed(bench::minimum(times), 2) + " ms";
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int roundTrips = arguments.size() > 1 ? arguments[1].toInt() : 100;
    const int boundRuns = arguments.size() > 2 ? arguments[2].toInt() : 3;
    const int freshRuns = arguments.size() > 3 ? arguments[3].toInt() : 15;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const bench::DemoServer answering;
    // What the client asks for with the demo account on a workstation without en0.
    const QByteArray url = "http://" + answering.address().toUtf8() +
                           "/vantorix/printservice/authbyuserpwd?username=demo&pwd=demo&mac=";

    bench::Child client(bench::clientProgram());
    client.take("shown");
    bench::typeLogin(client, answering.address());
    pressUntilShown(client, kRefreshed);
    bareGet(url);
    std::vector<double> verifies, gets;
    for (int run = 0; run < roundTrips; ++run) {
        verifies.push_back(pressUntilShown(client, kRefreshed));
        gets.push_back(bareGet(url));
    }
    const double verify = bench::median(verifies);
    const double get = bench::median(gets);
    bench::printRow(
        {"Verify round trip, press to \"打印机刷新成功\", local server (median, fastest "
         "of " +
             std::to_string(roundTrips) + ")",
         medianAndFastest(verifies), medianAndFastest(gets) + " (bare GET)",
         bench::fixed(verify / get, 2), "≤ 1.2× + 1 ms", verify <= 1.2 * get + 1.0});

    std::vector<double> firstVerifies, firstGets;
    for (int run = 0; run < freshRuns; ++run) {
        firstVerifies.push_back(
            firstRoundTrip(bench::clientProgram(), {}, answering.address(), "press CancelButton"));
        firstGets.push_back(firstRoundTrip(bench::benchProgram("bare-window-libcurl"),
                                           {"--get", QString::fromUtf8(url)}, {}, "quit"));
    }
    const double firstVerify = bench::median(firstVerifies);
    const double firstGet = bench::median(firstGets);
    bench::printRow(
        {"First Verify of a fresh process, which loads the HTTP transport, press to "
         "\"打印机刷新成功\" (median, fastest of " +
             std::to_string(freshRuns) + ")",
         medianAndFastest(firstVerifies),
         medianAndFastest(firstGets) + " (first GET, libcurl linked)",
         bench::fixed(firstVerify / firstGet, 2), "≤ 1.2× + 1 ms",
         firstVerify <= 1.2 * firstGet + 1.0});

    const bench::SilentServer silent;
    client.send("fill ServerIP " + silent.address());
    std::vector<double> bounds;
    for (int run = 0; run < boundRuns; ++run) {
        bounds.push_back(pressUntilShown(client, QStringLiteral("连接服务器失败")) / 1000.0);
    }
    client.send("press CancelButton");
    client.waitGone();
    // The transport gives libcurl the time left in whole milliseconds, rounded down, so a request
    // nobody answers may end up to 1 ms before the 9 s are up.
    const double earliest = bench::minimum(bounds);
    const double latest = bench::maximum(bounds);
    bench::printRow({"Silent server, press to \"连接服务器失败\" (" + std::to_string(boundRuns) +
                         " runs, earliest–latest)",
                     bench::fixed(earliest, 3) + "–" + bench::fixed(latest, 3) + " s", "-", "-",
                     "9.0–9.1 s", earliest >= 8.999 && latest <= 9.1});
}
