// Refill: the client's printer list filled by a Verify whose reply lists 1,000, 10,000 and 20,000
// printers with distinct names (the demo server, one per size). For each size, in a fresh client,
// the longest main-loop stall (a 1 ms timer) and the time from the press until the list holds all
// entries ("刷卡输出" and every name), asked between events, whatever the refill does inside.
// Then Cancel pressed at several moments of a 20,000 refill (posted as a user's press is, whether
// or not the loop is free): the time until the process is gone. Baselines: the same loop idle,
// and Cancel in the idle window.
//   bench-refill [runs per size]
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "harness/Child.h"
#include "harness/Figures.h"
#include "harness/Servers.h"

using namespace std::chrono_literals;

namespace {

constexpr int kSizes[] = {1000, 10000, 20000};
constexpr int kCancelSize = 20000;
// Moments of the Cancel press, as parts of the time from the press of Verify until the list was
// full without one.
constexpr double kCancelMoments[] = {0.0, 0.25, 0.5, 0.75, 0.95};
constexpr double kGoalMs = 50;
constexpr auto kTicks = 3s;

// 20000 as "20,000".
std::string withSeparators(int number) {
    return QLocale(QLocale::English).toString(number).toStdString();
}

// The demo server's data: its default account, any workstation, and size printers.
QString writeData(const QTemporaryDir& folder, int size) {
    QJsonArray printers;
    for (int i = 0; i < size; ++i) {
        printers.append(
            QJsonObject{{"id", QString::number(i)}, {"name", QStringLiteral("打印机 %1").arg(i)}});
    }
    const QJsonObject data{
        {"accounts", QJsonArray{QJsonObject{{"user", "demo"}, {"password", "demo"}}}},
        {"domains", QJsonArray{}},
        {"macAddresses", QJsonArray{"*"}},
        {"printers", printers}};
    QFile file(folder.filePath(QString::number(size) + ".json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(data).toJson()) < 0) {
        bench::fail("cannot write the demo server's data");
    }
    return file.fileName();
}

// A fresh client, shown, with the login typed for server.
std::unique_ptr<bench::Child> startClient(const QString& server) {
    auto client = std::make_unique<bench::Child>(bench::clientProgram());
    client->take("shown");
    bench::typeLogin(*client, server);
    return client;
}

// Milliseconds from pressing Cancel (after the given delay) until the event loop has ended, and
// until the process is gone.
struct Cancel {
    double endedMs;
    double goneMs;
};

Cancel cancelTaken(bench::Child& client, int afterMs) {
    client.send("press CancelButton " + QString::number(afterMs));
    const int64_t goneNs = client.waitGone();
    const int64_t pressNs = client.take("press:CancelButton");
    return {bench::msBetween(pressNs, client.take("ended")), bench::msBetween(pressNs, goneNs)};
}

struct Refill {
    double stallMs;
    double fullMs;
};

Refill refill(const QString& server, int size) {
    const auto client = startClient(server);
    client->send("ticks " + QString::number(std::chrono::milliseconds(kTicks).count()));
    client->send("await-count SelectPrinter " + QString::number(size + 1));
    client->send("press VerifyButton");
    const int64_t seenNs = client->take("seen", 120s);
    const Refill result{static_cast<double>(client->take("stall", 120s)) / 1e6,
                        bench::msBetween(client->take("press:VerifyButton"), seenNs)};
    if (result.fullMs > std::chrono::milliseconds(kTicks).count()) {
        bench::fail("the refill outlasted the ticks that measure its stalls");
    }
    cancelTaken(*client, 0);
    return result;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = arguments.size() > 1 ? arguments[1].toInt() : 2;
    const QTemporaryDir data;
    std::map<int, std::unique_ptr<bench::DemoServer>> servers;
    for (const int size : kSizes) {
        servers[size] = std::make_unique<bench::DemoServer>(writeData(data, size));
    }

    double idle = 0;
    std::vector<double> idleEnded, idleGone;
    for (int run = 0; run < 5; ++run) {
        const auto client = startClient(servers[kCancelSize]->address());
        if (run == 0) {
            client->send("ticks 2000");
            idle = static_cast<double>(client->take("stall")) / 1e6;
        }
        const Cancel cancel = cancelTaken(*client, 0);
        idleEnded.push_back(cancel.endedMs);
        idleGone.push_back(cancel.goneMs);
    }

    double cancelSizeFullMs = 0;
    for (const int size : kSizes) {
        std::vector<double> stalls, fulls;
        for (int run = 0; run < runs; ++run) {
            const Refill ticked = refill(servers[size]->address(), size);
            stalls.push_back(ticked.stallMs);
            fulls.push_back(ticked.fullMs);
        }
        if (size == kCancelSize) {
            cancelSizeFullMs = bench::median(fulls);
        }
        const double stall = bench::maximum(stalls);
        bench::Row row{
            "Refill of " + withSeparators(size) +
                " printers by a Verify: longest main-loop stall, time from the press "
                "until the list holds all (worst and median of " +
                std::to_string(runs) + ", 1 ms ticks)",
            bench::fixed(stall, 1) + " ms, " + bench::fixed(bench::median(fulls), 1) + " ms",
            bench::fixed(idle, 1) + " ms (idle)",
            "-",
            "stall ≤ 50 ms",
            std::nullopt};
        bench::judge(row, stall <= kGoalMs, idle);
        bench::printRow(row);
    }

    std::vector<double> endeds, gones;
    std::string moments;
    for (const double part : kCancelMoments) {
        const auto client = startClient(servers[kCancelSize]->address());
        client->send("press VerifyButton");
        const Cancel cancel = cancelTaken(*client, static_cast<int>(part * cancelSizeFullMs));
        endeds.push_back(cancel.endedMs);
        gones.push_back(cancel.goneMs);
        moments += std::string(moments.empty() ? "" : "; ") + bench::fixed(cancel.endedMs, 1) +
                   ", " + bench::fixed(cancel.goneMs, 1);
    }
    const double worst = bench::maximum(gones);
    bench::Row row{"Cancel during a Verify that refills " + withSeparators(kCancelSize) +
                       " printers, press until the event loop has ended, and until the process "
                       "is gone (pressed at 0, 25, 50, 75 and 95 % of the time until the list was "
                       "full; worst, then each)",
                   bench::fixed(bench::maximum(endeds), 1) + " ms, " + bench::fixed(worst, 1) +
                       " ms (" + moments + ")",
                   bench::fixed(bench::median(idleEnded), 1) + " ms, " +
                       bench::fixed(bench::median(idleGone), 1) + " ms (idle window, median)",
                   "-",
                   "≤ 50 ms",
                   std::nullopt};
    bench::judge(row, worst <= kGoalMs, idle);
    bench::printRow(row);
}
