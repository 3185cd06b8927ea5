/*
 * Runs a callback in a forked child inside fresh namespaces and brings its ChildReport back. The
 * child makes the namespaces, runs the work, writes a kind letter and the text into a pipe, and
 * exits. The parent reads the pipe to its end, reaps the child and turns the first byte back into
 * a kind.
 */
#include "support/NamespaceChild.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The child's side: the work's report as its kind letter followed by the text.
ChildReport reportInChild(int namespaces, const std::function<ChildReport()>& work) {
    if (unshare(namespaces) != 0) {
        return {ChildReport::Skipped,
                std::string("cannot make new namespaces (needs root): ") + std::strerror(errno)};
    }
    if ((namespaces & CLONE_NEWNS) != 0 &&
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return {ChildReport::Skipped,
                std::string("cannot make the mount namespace private: ") + std::strerror(errno)};
    }
    return work();
}

[[noreturn]] void runChild(int out, int namespaces, const std::function<ChildReport()>& work) {
    const ChildReport report = reportInChild(namespaces, work);
    // The letter is picked by the enum's value, so "RSF" must stay in the order Ran, Skipped,
    // Failed; the parent decodes with the same string.
    const std::string bytes = "RSF"[report.kind] + report.text;
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = write(out, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            // _exit skips atexit handlers and stdio flushing, so the child's copy of the test
            // program tears nothing of the parent's down; a short write ends in status 1, which
            // the parent reports as Failed.
            _exit(1);
        }
        written += static_cast<std::size_t>(n);
    }
    _exit(0);
}

}  // namespace

ChildReport runInNewNamespaces(int namespaces, const std::function<ChildReport()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {ChildReport::Failed, "pipe failed"};
    }
    std::fflush(nullptr);  // nothing buffered is written twice by the child
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        runChild(pipeEnds[1], namespaces, work);
    }
    // With the write end closed here, read reaches end of file once the child exits; if fork
    // failed it does so at once, and the pid check below reports failure.
    close(pipeEnds[1]);
    std::string bytes;
    char chunk[512];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || bytes.empty()) {
        return {ChildReport::Failed, "the child process did not end normally"};
    }
    const std::string kinds = "RSF";
    const auto kind = kinds.find(bytes[0]);
    if (kind == std::string::npos) {
        return {ChildReport::Failed, "unreadable report: " + bytes};
    }
    return {static_cast<ChildReport::Kind>(kind), bytes.substr(1)};
}
