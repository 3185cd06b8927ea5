#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

// A number in memory that the test and its children all read and write: those it forks, and
// those it starts anew, which are handed the descriptor (it stays open across their start).
class SharedCount {
public:
    SharedCount() : descriptor_(::memfd_create("shared-count", 0)), owner_(true) {
        if (::ftruncate(descriptor_, sizeof(std::atomic<int>)) == 0) {
            map();
        }
    }
    // The count of the parent that handed over this descriptor.
    explicit SharedCount(int descriptor) : descriptor_(descriptor), owner_(false) { map(); }
    ~SharedCount() {
        ::munmap(count_, sizeof(std::atomic<int>));
        if (owner_) {
            ::close(descriptor_);
        }
    }
    SharedCount(const SharedCount&) = delete;
    SharedCount& operator=(const SharedCount&) = delete;

    std::atomic<int>& operator*() const { return *count_; }
    int descriptor() const { return descriptor_; }

private:
    void map() {
        count_ = static_cast<std::atomic<int>*>(::mmap(
            nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_, 0));
    }

    int descriptor_;
    bool owner_;
    std::atomic<int>* count_ = nullptr;
};
