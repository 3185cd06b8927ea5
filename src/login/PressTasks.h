#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QRunnable>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// The cancel flag of one press's request: set on the main thread, read by the request on the pool
// (libcurl's progress callback), which then ends within milliseconds as one without a reply.
using CancelFlag = std::shared_ptr<const std::atomic<bool>>;

// The lifetime of the window's tasks: runs each press's jobs on a pool of its own, keeps their
// futures, and continues each with its outcome on the main thread. Only the latest press's
// outcomes are shown: a new press cancels every job before it, through its future (a job not yet
// started never runs, and its outcome is dropped) and its request's cancel flag. Destroyed, it
// cancels and waits for every job, so that no job outlives it. Used on the main thread only.
//
// A job and its outcome cross between the threads only in orders of the C++ memory model (an
// atomic release and acquire, a std::mutex), never only under Qt's own locks, which tools built on
// that model, ThreadSanitizer among them, cannot see: so those tools see the jobs' own accesses.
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
    // Where a job's result waits for the main thread.
    template <typename Result>
    struct Outcome {
        std::mutex lock;
        std::optional<Result> result;
    };
    // One job on the pool: its promise is finished once the result is in the outcome, or at once
    // when it was cancelled before it began.
    template <typename Job, typename Result>
    class Runnable;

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

template <typename Job, typename Result>
class PressTasks::Runnable final : public QRunnable {
public:
    Runnable(Job job, QPromise<void> promise, std::shared_ptr<Outcome<Result>> outcome)
        : job_(std::move(job)), promise_(std::move(promise)), outcome_(std::move(outcome)) {
        // Last: all the main thread wrote before is published with it.
        published_.store(true, std::memory_order_release);
    }

    void run() override {
        published_.load(std::memory_order_acquire);
        promise_.start();
        if (!promise_.isCanceled()) {
            Result result = job_();
            const std::lock_guard<std::mutex> hold(outcome_->lock);
            outcome_->result = std::move(result);
        }
        promise_.finish();
    }

private:
    Job job_;
    QPromise<void> promise_;
    std::shared_ptr<Outcome<Result>> outcome_;
    std::atomic<bool> published_{false};
};

template <typename Job, typename Shown>
void PressTasks::run(Job job, Shown shown) {
    using Result = std::invoke_result_t<Job&>;
    const uint64_t id = ++lastId_;
    auto outcome = std::make_shared<Outcome<Result>>();
    QPromise<void> promise;
    const QFuture<void> future = promise.future();
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, id, outcome, shown = std::move(shown)]() mutable {
                watcher->deleteLater();
                if (!finish(id)) {
                    return;
                }
                std::optional<Result> result;
                {
                    const std::lock_guard<std::mutex> hold(outcome->lock);
                    result.swap(outcome->result);
                }
                // A job shown may run the next job of its press.
                shown(std::move(*result));
                if (settled()) {
                    emit allSettled();
                }
            });
    watcher->setFuture(future);
    running_.push_back({id, future});
    pool_.start(new Runnable<Job, Result>(std::move(job), std::move(promise), std::move(outcome)));
}
