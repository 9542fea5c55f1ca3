#pragma once
// Where the balance lab's jobs run. An executor plays every job of a list
// through a function (job -> outcome) and hands back the outcomes in the
// list's order, however many workers played them and in whatever order they
// finished; the function must not share mutable state between jobs.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/headless/balance_lab.h"

namespace ba {

class LabExecutor {
public:
    using PlayFn = std::function<JobOutcome(const LabJob&)>;
    // Called on the thread that called Run, after each job that ended
    // (done counts them); several ends may come as one call.
    using ProgressFn = std::function<void(std::size_t done)>;

    virtual ~LabExecutor() = default;
    virtual std::vector<JobOutcome> Run(const std::vector<LabJob>& jobs, const PlayFn& play,
                                        const ProgressFn& progress) = 0;
    virtual int workers() const = 0;
};

// One job after another on the calling thread.
std::unique_ptr<LabExecutor> MakeSerialExecutor();
// workers threads, each taking the next job not yet taken; each job makes
// its engine on the thread that plays it.
std::unique_ptr<LabExecutor> MakeThreadExecutor(int workers);

// The workers a run gets when it does not say: one per core it may use
// (its CPU affinity mask).
int DefaultWorkers();

}  // namespace ba
