#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A benchmark's child process, with pipes on its standard input and output; its standard error is
// discarded. The time of the start is taken right before the process is created.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int64_t startedNs() const { return startedNs_; }

    // Reads the child's output until it has written the mark label (see Marks.h); its time, or
    // nothing when the child ended or the time ran out first.
    std::optional<int64_t> waitForMark(std::string_view label, std::chrono::milliseconds timeout);
    // Writes one byte to the child's standard input.
    void poke();

    struct End {
        int64_t goneNs = 0;  // when waiting for the child returned
        long peakResidentKiB = 0;
        int status = 0;
        std::string output;  // everything it wrote to its standard output
    };
    // Waits until the child has ended.
    End wait();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int64_t startedNs_ = 0;
    std::string received_;
};

}  // namespace bench
