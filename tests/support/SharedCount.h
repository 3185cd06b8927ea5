#pragma once

#include <sys/mman.h>

#include <atomic>

// A number in memory that the test and the children it forks afterwards all read and write.
class SharedCount {
public:
    SharedCount()
        : count_(static_cast<std::atomic<int>*>(::mmap(nullptr, sizeof(std::atomic<int>),
                                                       PROT_READ | PROT_WRITE,
                                                       MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {}
    ~SharedCount() { ::munmap(count_, sizeof(std::atomic<int>)); }
    SharedCount(const SharedCount&) = delete;
    SharedCount& operator=(const SharedCount&) = delete;

    std::atomic<int>& operator*() const { return *count_; }

private:
    std::atomic<int>* count_;
};
