#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace bench {

// What the event loop did in one run of runWithTicks.
struct TickedRun {
    // The longest gap between two ticks (or between the start and the first tick), in ms.
    double longestStallMs = 0;
    // The moment (monotonicNs) of the first tick at which done held; empty when it never did.
    std::optional<int64_t> doneNs;
};

// Runs the main thread's event loop with a 1 ms timer, after starting scenario from inside the
// loop, until done holds at a tick (it is asked between events, never inside one) or limit has
// passed.
TickedRun runWithTicks(std::chrono::milliseconds limit, const std::function<void()>& scenario,
                       const std::function<bool()>& done = {});

}  // namespace bench
