#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

using namespace std::chrono_literals;

// Moments on the clock the probe reports in (CLOCK_MONOTONIC), in nanoseconds.
int64_t monotonicNs();
double msBetween(int64_t from, int64_t to);

// Ends the benchmark with a message; its child processes end with it.
[[noreturn]] void fail(const QString& why);

// Runs the event loop until done holds or limit has passed; whether done held.
bool until(const std::function<bool()>& done, std::chrono::milliseconds limit);

// The login client as built, to be run in the private root of scripts/in-private-root.sh, where
// its settings file and endpoint map are its own; anywhere else it ends the benchmark.
QString clientProgram();
// A program built beside the benchmarks, such as bare-window.
QString benchProgram(const QString& name);

// A window program run with the bench probe preloaded (probe/BenchProbe.cpp): what it reports is
// collected as it comes, and commands go to its standard input. Its standard error is the
// benchmark's, and it ends when the benchmark does.
class Child {
public:
    explicit Child(const QString& program, const QStringList& arguments = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The moment right before the process was created.
    int64_t startedNs() const { return startedNs_; }
    // The value of the earliest report of label not taken yet, waiting for it up to limit.
    int64_t take(const QString& label, std::chrono::milliseconds limit = 30s);
    void send(const QString& command);
    // Waits until the program has ended with status 0; the moment it was seen gone.
    int64_t waitGone(std::chrono::milliseconds limit = 30s);

private:
    void readReports();

    QString name_;
    QProcess process_;
    int64_t startedNs_ = 0;
    int64_t goneNs_ = 0;
    QByteArray pending_;
    std::vector<std::pair<QString, int64_t>> reports_;
};

// Types the server address and the demo server's default account into the login window.
void typeLogin(Child& client, const QString& server);

}  // namespace bench
