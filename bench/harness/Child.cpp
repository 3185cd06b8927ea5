/*
 * Runs a window program as a child process with the bench probe preloaded, reads the "label value"
 * lines it prints into a queue of reports, and writes commands to its standard input. Waiting is
 * done by spinning this process's event loop in until, so reports arrive through readReports while
 * take or waitGone waits. The finished signal sets goneNs_, which both waits watch. Any timeout or
 * bad ending calls fail, which exits the benchmark.
 */
#include "harness/Child.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double msBetween(int64_t from, int64_t to) {
    return static_cast<double>(to - from) / 1e6;
}

void fail(const QString& why) {
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(1);
}

bool until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // A tick keeps the wait from sleeping past the limit when no event comes.
    QTimer tick;
    tick.start(10ms);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Blocks until some event comes; the 10 ms tick bounds the wake-up, so a false result
        // comes at most about one tick after the limit.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QString clientProgram() {
    if (qgetenv("VANTORIX_PRIVATE_ROOT") != "inside") {
        fail(
            "run the benchmarks through scripts/bench.sh or scripts/in-private-root.sh, so that "
            "the client keeps away from this machine's settings");
    }
    return QStringLiteral(BENCH_CLIENT);
}

QString benchProgram(const QString& name) {
    return QStringLiteral(BENCH_FOLDER "/") + name;
}

Child::Child(const QString& program, const QStringList& arguments)
    : name_(QFileInfo(program).fileName()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The probe, not the program, writes the reports and carries out the commands.
    environment.insert("LD_PRELOAD", BENCH_PROBE);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs in the child before exec: the kernel sends it SIGKILL when this process dies, so fail's
    // exit leaves no child running.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readReports(); });
    // Zero means still running; take and waitGone treat any other value as gone.
    QObject::connect(&process_, &QProcess::finished, [this] { goneNs_ = monotonicNs(); });
    // Taken before start, so start phases include the cost of creating the process.
    startedNs_ = monotonicNs();
    process_.start(program, arguments);
    if (!process_.waitForStarted()) {
        fail("cannot start " + program);
    }
}

Child::~Child() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

void Child::readReports() {
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    // A line split across reads stays in pending_ until its newline comes, e.g. "shown 12\nsta"
    // yields ("shown", 12) and keeps "sta". Lines without exactly two space-separated fields are
    // dropped.
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QList<QByteArray> fields = pending_.left(end).split(' ');
        pending_.remove(0, end + 1);
        if (fields.size() == 2) {
            reports_.emplace_back(QString::fromUtf8(fields[0]), fields[1].toLongLong());
        }
    }
}

int64_t Child::take(const QString& label, std::chrono::milliseconds limit) {
    const auto found = [&] {
        return std::find_if(reports_.begin(), reports_.end(),
                            [&](const auto& report) { return report.first == label; });
    };
    // Stops waiting once the process is gone, and a report it never gave then fails at once
    // instead of after the limit.
    if (!until([&] { return found() != reports_.end() || goneNs_ != 0; }, limit) ||
        found() == reports_.end()) {
        fail(name_ + " never reported " + label);
    }
    const auto report = found();
    const int64_t value = report->second;
    // Reports are appended in arrival order, so erasing the first match makes the next take of the
    // same label return the following report.
    reports_.erase(report);
    return value;
}

void Child::send(const QString& command) {
    process_.write((command + "\n").toUtf8());
}

int64_t Child::waitGone(std::chrono::milliseconds limit) {
    if (!until([this] { return goneNs_ != 0; }, limit)) {
        fail(name_ + " did not end");
    }
    // A crash, a kill or a nonzero exit code ends the benchmark.
    if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0) {
        fail(name_ + " ended with status " + QString::number(process_.exitCode()));
    }
    return goneNs_;
}

void typeLogin(Child& client, const QString& server) {
    client.send("fill ServerIP " + server);
    client.send("fill UserName demo");
    client.send("fill UserPassWord demo");
}

}  // namespace bench
