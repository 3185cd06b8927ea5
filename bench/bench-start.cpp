// Start: the login client against a bare Qt Widgets window, each started as a fresh process, in
// alternating runs. Time from creating the process to its window's first complete frame (for the
// client: filled from a settings file it saved itself at a login with 确定), and peak resident
// memory. A third program, the bare window with libcurl linked and initialised, shows what the
// HTTP library would cost if it were loaded with the window. Further clients given on the command
// line (another build of the program) run in the same rounds and are compared with the first.
//   bench-start [runs] [client...]
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <map>

#include "harness/Child.h"
#include "harness/Figures.h"
#include "harness/Servers.h"

namespace {

// The reports a window program makes on its way up, in order; "shown" ends the start.
const char* const kPhases[] = {"loaded", "application", "window", "shown"};

// The settings a user leaves behind: a login by user name and password with 确定, which saves them
// and closes the window shortly after.
void logInOnce() {
    const bench::DemoServer server;
    bench::Child client(bench::clientProgram());
    client.take("shown");
    bench::typeLogin(client, server.address());
    client.send("press ConfirmButton");
    client.waitGone();
    if (!QFile::exists("/private/var/spool/VirtualFile")) {
        bench::fail("the login saved no settings");
    }
}

// One program's starts: for each phase the milliseconds from creating the process, and the peak
// resident memory in MiB.
struct Starts {
    QString program;
    std::map<std::string, std::vector<double>> phases;
    std::vector<double> peakMiB;

    void runOnce() {
        bench::Child child(program);
        for (const char* phase : kPhases) {
            phases[phase].push_back(bench::msBetween(child.startedNs(), child.take(phase)));
        }
        peakMiB.push_back(static_cast<double>(child.take("peak")) / 1024.0);
        child.send("quit");
        child.waitGone();
    }
    double time() const { return bench::median(phases.at("shown")); }
    double memory() const { return bench::median(peakMiB); }
    std::string phaseText() const {
        std::string text;
        for (const char* phase : kPhases) {
            text += std::string(text.empty() ? "" : ", ") + phase + " " +
                    bench::fixed(bench::median(phases.at(phase)), 1);
        }
        return text;
    }
};

bench::Row compare(const std::string& what, double figure, double base, const char* unit,
                   bool withGoal) {
    bench::Row row{what,
                   bench::fixed(figure, 1) + unit,
                   bench::fixed(base, 1) + unit,
                   bench::fixed(figure / base, 2),
                   "",
                   std::nullopt};
    if (withGoal) {
        row.goal = "≤ 1.10×";
        row.met = figure <= 1.10 * base;
    }
    return row;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = arguments.size() > 1 ? arguments[1].toInt() : 30;
    const std::string platform = qgetenv("QT_QPA_PLATFORM").toStdString();

    logInOnce();
    std::vector<Starts> all{{bench::clientProgram(), {}, {}},
                            {bench::benchProgram("bare-window"), {}, {}},
                            {bench::benchProgram("bare-window-libcurl"), {}, {}}};
    for (const QString& other : arguments.mid(2)) {
        all.push_back({other, {}, {}});
    }
    // One start of each first, so that all find their libraries in the page cache.
    for (Starts& starts : all) {
        starts.runOnce();
        starts = Starts{starts.program, {}, {}};
    }
    for (int run = 0; run < runs; ++run) {
        for (Starts& starts : all) {
            starts.runOnce();
        }
    }

    const Starts& client = all[0];
    const Starts& bare = all[1];
    const Starts& bareWithCurl = all[2];
    const std::string of =
        " (median of " + std::to_string(runs) + ", Qt platform " + platform + ")";
    bench::printRow(compare("Start until the first complete frame, settings loaded" + of,
                            client.time(), bare.time(), " ms", true));
    bench::printRow(compare("Peak resident memory at start" + of, client.memory(), bare.memory(),
                            " MiB", true));
    bench::printRow(compare("↳ bare window with libcurl linked and initialised, start" + of,
                            bareWithCurl.time(), bare.time(), " ms", false));
    bench::printRow(compare("↳ bare window with libcurl linked and initialised, memory" + of,
                            bareWithCurl.memory(), bare.memory(), " MiB", false));
    for (size_t other = 3; other < all.size(); ++other) {
        const std::string against = " against this build's client" + of;
        const std::string program = all[other].program.toStdString();
        bench::printRow(compare("↳ " + program + ", start" + against, all[other].time(),
                                client.time(), " ms", false));
        bench::printRow(compare("↳ " + program + ", memory" + against, all[other].memory(),
                                client.memory(), " MiB", false));
    }
    std::printf(
        "> Start phases on %s, ms from creating the process (median): client %s; bare "
        "window %s; bare window with libcurl %s.\n",
        platform.c_str(), client.phaseText().c_str(), bare.phaseText().c_str(),
        bareWithCurl.phaseText().c_str());
}
