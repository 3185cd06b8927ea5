/*
 * Reads the monotonic clock, writes marks straight to descriptor 1 with write instead of through
 * stdio buffering, and scans captured output for a mark line.
 */
#include "support/Marks.h"

#include <unistd.h>

#include <charconv>
#include <ctime>

namespace bench {

int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are scaled to nanoseconds in 64 bits; for example, 5 s and 250 ns give 5000000250.
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

double msBetween(int64_t from, int64_t to) {
    return static_cast<double>(to - from) / 1e6;
}

void writeMark(std::string_view label) {
    writeMark(label, monotonicNs());
}

void writeMark(std::string_view label, int64_t ns) {
    // The line starts afresh even after output of the program's own that did not end its line.
    const std::string line = "\n" + std::string(label) + " " + std::to_string(ns) + "\n";
    size_t written = 0;
    // write may take only part of the line, so the rest is retried; a failed or zero-byte write
    // gives up silently, which can leave the mark partial or absent.
    while (written < line.size()) {
        const ssize_t result = ::write(STDOUT_FILENO, line.data() + written, line.size() - written);
        if (result <= 0) {
            return;
        }
        written += static_cast<size_t>(result);
    }
}

std::optional<int64_t> findMark(const std::string& output, std::string_view label) {
    const std::string prefix = std::string(label) + " ";
    size_t start = 0;
    while (start < output.size()) {
        // Lines are split on '\n', and a final line without one runs to the end of output.
        size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            end = output.size();
        }
        const std::string_view line(output.data() + start, end - start);
        if (line.starts_with(prefix)) {
            int64_t value = 0;
            const char* first = line.data() + prefix.size();
            const auto [ptr, error] = std::from_chars(first, line.data() + line.size(), value);
            // A label line with no number right after the prefix is skipped and the search goes
            // on, so "ready x" followed by "ready 42" gives 42; digits followed by other text, as
            // in "ready 42abc", still give 42.
            if (error == std::errc() && ptr != first) {
                return value;
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace bench
