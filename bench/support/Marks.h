#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The moments a benchmark's child process reports to its harness, as lines "<label> <ns>" on
// standard output. Times are CLOCK_MONOTONIC nanoseconds, the one clock both processes share.
namespace bench {

int64_t monotonicNs();
// The milliseconds from one moment of monotonicNs to another.
double msBetween(int64_t from, int64_t to);

// Writes "<label> <now>" on a line of its own at once, unbuffered, so that the line is out even if
// the process ends right after.
void writeMark(std::string_view label);
// The same with a moment taken earlier.
void writeMark(std::string_view label, int64_t ns);

// The time of the first line "<label> <ns>" in output; other lines are ignored.
std::optional<int64_t> findMark(const std::string& output, std::string_view label);

}  // namespace bench
