#include "login/PressTasks.h"

#include <algorithm>

namespace {

constexpr int kThreads = 4;

}  // namespace

PressTasks::PressTasks(QObject* parent)
    : QObject(parent), cancelled_(std::make_shared<std::atomic<bool>>(false)) {
    pool_.setMaxThreadCount(kThreads);
}

PressTasks::~PressTasks() {
    cancel();
    // Every request is cancelled, so this ends within milliseconds. The continuations still queued
    // for this object go with it, unrun.
    pool_.waitForDone();
}

void PressTasks::beginPress() {
    cancel();
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
}

void PressTasks::cancel() {
    cancelled_->store(true);
    if (running_.empty()) {
        return;
    }
    for (Running& job : running_) {
        job.future.cancel();
    }
    running_.clear();
    emit allSettled();
}

bool PressTasks::finish(uint64_t id) {
    const auto job = std::find_if(running_.begin(), running_.end(),
                                  [id](const Running& running) { return running.id == id; });
    if (job == running_.end()) {
        return false;
    }
    running_.erase(job);
    return true;
}
