/*
 * Plays a list of jobs either on the calling thread or on threads started for that one Run. Both
 * ways put outcome i at the place of job i and turn an exception into an outcome with an error. In
 * the threaded case the workers draw indexes from a shared counter while the calling thread waits,
 * reports progress and finally joins them.
 */
#include "platform/headless/balance_executor.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace ba {

namespace {

// A job that throws leaves its reason in its outcome, and the run goes on.
JobOutcome PlayGuarded(const LabExecutor::PlayFn& play, const LabJob& job) {
    // An exception that left a worker's thread function would end the whole process through
    // std::terminate.
    try {
        return play(job);
    } catch (const std::exception& e) { return {{}, std::string("the match threw: ") + e.what()}; } catch (...) {
        return {{}, "the match threw an unknown exception"};
    }
}

class SerialExecutor final : public LabExecutor {
public:
    std::vector<JobOutcome> Run(const std::vector<LabJob>& jobs, const PlayFn& play,
                                const ProgressFn& progress) override {
        std::vector<JobOutcome> outcomes;
        outcomes.reserve(jobs.size());
        for (const LabJob& job : jobs) {
            outcomes.push_back(PlayGuarded(play, job));
            if (progress) progress(outcomes.size());
        }
        return outcomes;
    }
    int workers() const override { return 1; }
};

class ThreadExecutor final : public LabExecutor {
public:
    // At least one worker, because with none Run would wait forever for jobs nobody takes.
    explicit ThreadExecutor(int workers) : workers_(std::max(1, workers)) {}

    std::vector<JobOutcome> Run(const std::vector<LabJob>& jobs, const PlayFn& play,
                                const ProgressFn& progress) override {
        // Sized up front, so the vector never reallocates while workers write into it.
        std::vector<JobOutcome> outcomes(jobs.size());
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable ended;
        std::size_t done = 0;  // guarded by mutex

        auto work = [&] {
            for (;;) {
                // The atomic step gives each index to one worker. The counter runs past the end: 3
                // jobs and 2 workers leave it at 5.
                const std::size_t i = next.fetch_add(1);
                if (i >= jobs.size()) return;
                outcomes[i] = PlayGuarded(play, jobs[i]);  // each slot is written by one worker only
                {
                    std::lock_guard lock(mutex);
                    ++done;
                }
                ended.notify_one();
            }
        };
        // An empty list starts no threads, and the waiting loop below is skipped.
        const auto count =
            static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(workers_), jobs.size()));
        std::vector<std::thread> threads;
        threads.reserve(count);
        for (std::size_t t = 0; t < count; ++t) threads.emplace_back(work);

        std::size_t shown = 0;
        std::unique_lock lock(mutex);
        while (shown < jobs.size()) {
            // Ends that come close together are merged: if done goes from 2 to 5 before this
            // thread wakes, progress is called once, with 5.
            ended.wait_for(lock, std::chrono::milliseconds(250), [&] { return done != shown; });
            if (done == shown) continue;
            shown = done;
            // The lock is released during the call so that slow progress output does not hold up
            // the workers.
            lock.unlock();
            if (progress) progress(shown);
            lock.lock();
        }
        lock.unlock();
        // The workers use this function's locals by reference, so they must have finished before
        // it returns.
        for (std::thread& t : threads) t.join();
        return outcomes;
    }
    int workers() const override { return workers_; }

private:
    int workers_;
};

}  // namespace

std::unique_ptr<LabExecutor> MakeSerialExecutor() { return std::make_unique<SerialExecutor>(); }

std::unique_ptr<LabExecutor> MakeThreadExecutor(int workers) { return std::make_unique<ThreadExecutor>(workers); }

int DefaultWorkers() {
    // The cores this process may run on (taskset, a batch scheduler's
    // allocation), not every core of the machine.
    cpu_set_t set;
    CPU_ZERO(&set);
    // The call can fail, for one when the kernel's CPU mask is larger than cpu_set_t; the count
    // then comes from the hardware, or is 1 if that is unknown.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int allowed = CPU_COUNT(&set);
        if (allowed > 0) return allowed;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace ba
