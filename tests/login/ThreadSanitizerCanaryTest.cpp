// Built only under ThreadSanitizer: a race planted inside a press's job must be reported with the
// suppressions in force, or they would hide the races of our own tasks as well as Qt's hand-off.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "login/PressTasks.h"

namespace {

// ThreadSanitizer's exit status once it has reported.
constexpr int kReportedStatus = 66;

// A job reads a value that the main thread then changes without any order between the two: the
// fault the controller's jobs are kept from by being values. Ends the process, with the sanitizer's
// status once it has reported (at once under halt_on_error=1).
[[noreturn]] void plantRaceInAJob() {
    PressTasks tasks(nullptr);
    tasks.beginPress();
    int planted = 0;
    // Relaxed on both sides, so that waiting for the read orders nothing.
    std::atomic<bool> read{false};
    tasks.run(
        [&planted, &read] {
            const int value = planted;
            read.store(true, std::memory_order_relaxed);
            return value;
        },
        [](int) {});
    while (!read.load(std::memory_order_relaxed)) {
        std::this_thread::yield();
    }
    planted = 1;
    std::exit(0);
}

}  // namespace

TEST(ThreadSanitizerCanary, ARaceInsideAJobIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(plantRaceInAJob(), testing::ExitedWithCode(kReportedStatus),
                "ThreadSanitizer: data race");
}
