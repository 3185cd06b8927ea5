#pragma once

#include <mutex>
#include <utility>

// A process-wide value that any thread may read or replace whole; readers get a copy, so a reader
// never sees a half-written value. read and update run a function on the value under the lock, for
// a part of it or a change that must not interleave with another thread's (check, then replace).
template <typename T>
class SharedValue {
public:
    explicit SharedValue(T initial = T{}) : value_(std::move(initial)) {}

    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

    // The function's result; it sees the value as it stands and must not keep a reference to it.
    template <typename Function>
    auto read(Function&& function) const {
        std::lock_guard lock(mutex_);
        return std::forward<Function>(function)(std::as_const(value_));
    }

    template <typename Function>
    auto update(Function&& function) {
        std::lock_guard lock(mutex_);
        return std::forward<Function>(function)(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_;
};
