// Built only under ThreadSanitizer: a race planted inside a press's job must be reported with the
// suppressions in force, or they would hide the races of our own tasks as well as Qt's hand-off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "login/PressTasks.h"

namespace {

// ThreadSanitizer's exit status once it has reported.
constexpr int kReportedStatus = 66;

// The raced values, each alone in its memory: ThreadSanitizer remembers a few accesses per 8 bytes,
// and the main thread's waiting reads of a flag beside one would push the job's read out of them.
struct alignas(64) Planted {
    int value = 0;
};
Planted planted[8];

// Jobs read a value that the main thread then changes without any order between the two: the
// fault the controller's jobs are kept from by being values. Ends the process, with the sanitizer's
// status once it has reported (at once under halt_on_error=1); several races in a row, so that one
// the tool happens to miss cannot hide the others.
[[noreturn]] void plantRaceInAJob() {
    PressTasks tasks(nullptr);
    for (Planted& raced : planted) {
        tasks.beginPress();
        // Relaxed on both sides, so that waiting for the read orders nothing.
        std::atomic<bool> read{false};
        tasks.run(
            [&raced, &read] {
                const int value = raced.value;
                read.store(true, std::memory_order_relaxed);
                return value;
            },
            [](int) {});
        while (!read.load(std::memory_order_relaxed)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        raced.value = 1;
    }
    std::exit(0);
}

}  // namespace

TEST(ThreadSanitizerCanary, ARaceInsideAJobIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(plantRaceInAJob(), testing::ExitedWithCode(kReportedStatus),
                "ThreadSanitizer: data race");
}
