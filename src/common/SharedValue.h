#pragma once

#include <mutex>
#include <utility>

// A process-wide value that any thread may read or replace whole; readers get a copy, so a reader
// never sees a half-written value.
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

private:
    mutable std::mutex mutex_;
    T value_;
};
