// The balance lab's throughput: whole headless matches (fresh launch, the
// real scenes, the bot against the AI) played as independent jobs by the
// lab's executors, one worker and one per core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "platform/headless/balance_executor.h"
#include "platform/headless/balance_lab.h"

namespace {

void BM_BalanceLab(benchmark::State& state) {
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    const int workers = state.range(0) > 0 ? static_cast<int>(state.range(0)) : ba::DefaultWorkers();
    ba::BalanceOptions o;
    o.rankMin = 1;
    o.rankMax = 4;
    o.policies = {ba::PlayerPolicy::Bot};
    o.matches = std::max(1, workers * 2 / 4);  // two matches per worker over the four ranks
    const std::vector<ba::LabJob> jobs = ba::PlanJobs(o);
    const auto executor = workers == 1 ? ba::MakeSerialExecutor() : ba::MakeThreadExecutor(workers);
    double gameSeconds = 0, wallSeconds = 0;
    std::size_t matches = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::vector<ba::JobOutcome> outcomes = executor->Run(
            jobs, [&o](const ba::LabJob& job) { return ba::PlayJob(o, job); }, nullptr);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        for (const ba::JobOutcome& out : outcomes)
            for (const ba::MatchResult& r : out.matches) {
                gameSeconds += r.simulated;
                ++matches;
            }
    }
    state.counters["workers"] = workers;
    state.counters["matches_per_second"] = wallSeconds > 0 ? static_cast<double>(matches) / wallSeconds : 0.0;
    state.counters["realtime_factor"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
}
// 0: one worker per core.
BENCHMARK(BM_BalanceLab)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What one lab worker gets through: the default cells (ranks 0 to 5, the
// bot, idle and bot-no-nuke policies), Arg matches each, one after another
// on the serial executor, as each worker of a run plays its share. Enough
// matches (36 at Arg 2) that one slow match does not decide the figure; on a
// shared machine compare repetitions, not single runs.
void BM_LabOneWorker(benchmark::State& state) {
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    ba::BalanceOptions o;
    o.seed = 7;
    o.matches = static_cast<int>(state.range(0));
    const std::vector<ba::LabJob> jobs = ba::PlanJobs(o);
    const auto executor = ba::MakeSerialExecutor();
    double wallSeconds = 0;
    std::size_t matches = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::vector<ba::JobOutcome> outcomes = executor->Run(
            jobs, [&o](const ba::LabJob& job) { return ba::PlayJob(o, job); }, nullptr);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        for (const ba::JobOutcome& out : outcomes) matches += out.matches.size();
    }
    state.counters["matches_per_second"] = wallSeconds > 0 ? static_cast<double>(matches) / wallSeconds : 0.0;
}
BENCHMARK(BM_LabOneWorker)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
