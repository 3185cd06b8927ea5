/*
 * Starts a benchmark child with posix_spawn, with its standard input and output on pipes and its
 * standard error sent to /dev/null. The caller can then wait for marks on its output, send it
 * single bytes and reap it. Everything read from the child gathers in received_, so a mark that
 * arrived while waiting for another is still found later. The destructor kills and reaps a child
 * that was never waited for.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "support/Marks.h"

extern char** environ;

namespace bench {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    int inputPipe[2];
    int outputPipe[2];
    // O_CLOEXEC keeps these descriptors out of the child, while dup2 gives it copies on
    // descriptors 0 and 1 that lack the flag.
    if (::pipe2(inputPipe, O_CLOEXEC) != 0 || ::pipe2(outputPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for the child");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    startedNs_ = monotonicNs();
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(inputPipe[0]);
    ::close(outputPipe[1]);
    // Closing the child's ends lets reads here see end of file once the child exits.
    input_ = inputPipe[1];
    output_ = outputPipe[0];
    if (failed != 0) {
        throw std::runtime_error("cannot start " + arguments[0]);
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(input_);
    ::close(output_);
}

std::optional<int64_t> ChildProcess::waitForMark(std::string_view label,
                                                 std::chrono::milliseconds timeout) {
    const int64_t deadline = monotonicNs() + timeout.count() * 1'000'000;
    for (;;) {
        if (const auto mark = findMark(received_, label)) {
            return mark;
        }
        // Whole milliseconds left, rounded down; a poll that times out or is interrupted loops
        // back to check the deadline again.
        const int64_t left = (deadline - monotonicNs()) / 1'000'000;
        if (left <= 0) {
            return std::nullopt;
        }
        pollfd watched{output_, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got <= 0) {
            return std::nullopt;
        }
        received_.append(buffer, static_cast<size_t>(got));
    }
}

void ChildProcess::poke() {
    const char byte = 'p';
    [[maybe_unused]] const ssize_t written = ::write(input_, &byte, 1);
}

ChildProcess::End ChildProcess::wait() {
    End end;
    rusage usage{};
    pid_t reaped;
    do {
        reaped = ::wait4(pid_, &end.status, 0, &usage);
    } while (reaped < 0 && errno == EINTR);
    end.goneNs = monotonicNs();
    // Marking the child reaped keeps the destructor from killing a pid that may now belong to
    // another process.
    pid_ = -1;
    end.peakResidentKiB = usage.ru_maxrss;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(output_, buffer, sizeof buffer)) > 0) {
        received_.append(buffer, static_cast<size_t>(got));
    }
    end.output = received_;
    return end;
}

}  // namespace bench
