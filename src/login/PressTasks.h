#pragma once

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The cancel flag of one press's request: set on the main thread, read by the request on the pool
// (libcurl's progress callback), which then ends within milliseconds as one without a reply.
using CancelFlag = std::shared_ptr<const std::atomic<bool>>;

// The lifetime of the window's tasks: runs each press's jobs on a pool of its own, keeps their
// futures, and continues each with its outcome on the main thread. Only the latest press's
// outcomes are shown: a new press cancels every job before it, through its future (a job not yet
// started never runs, and its continuation is dropped) and its request's cancel flag. Destroyed,
// it cancels and waits for every job, so that no job outlives it. Used on the main thread only.
class PressTasks : public QObject {
    Q_OBJECT

public:
    explicit PressTasks(QObject* parent);
    ~PressTasks() override;

    // A new press: every earlier job is cancelled, and the jobs run from now on are the new
    // press's, with a cancel flag of their own.
    void beginPress();
    // Cancels every job, as a new press does (the exit): none of their outcomes is shown.
    void cancel();
    // The cancel flag of the latest press, for its jobs.
    CancelFlag cancelFlag() const { return cancelled_; }

    // Runs job() on the pool as one of the latest press's jobs; then, on the main thread, shown
    // with its result, unless it was cancelled meanwhile. The job is a value: it must reach nothing
    // that the main thread changes.
    template <typename Job, typename Shown>
    void run(Job job, Shown shown);

    // Whether every job has been shown or dropped. A dropped job may still be ending (its request
    // is cancelled); the destructor waits for it.
    bool settled() const { return running_.empty(); }

signals:
    // The last job still waiting to be shown has been shown or dropped: settled() turned true.
    void allSettled();

private:
    struct Running {
        uint64_t id;
        QFuture<void> future;
    };

    // Ends the job with that id; whether it was still running, and not cancelled.
    bool finish(uint64_t id);

    std::shared_ptr<std::atomic<bool>> cancelled_;
    std::vector<Running> running_;
    uint64_t lastId_ = 0;
    // A few threads suffice, as a newer press cancels the request of the one before and a
    // cancelled request ends within milliseconds.
    QThreadPool pool_;
};

template <typename Job, typename Shown>
void PressTasks::run(Job job, Shown shown) {
    using Result = std::invoke_result_t<Job>;
    const uint64_t id = ++lastId_;
    QFuture<Result> future = QtConcurrent::run(&pool_, std::move(job));
    running_.push_back({id, QFuture<void>(future)});
    future.then(this, [this, id, shown = std::move(shown)](Result result) mutable {
        if (!finish(id)) {
            return;
        }
        // A job shown may run the next job of its press.
        shown(std::move(result));
        if (settled()) {
            emit allSettled();
        }
    });
}
