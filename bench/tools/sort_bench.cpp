// SortMethods against std::sort on the same inputs, side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/common/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "src/tools/sort_methods.h"

namespace {

std::vector<int> RandomInts(std::size_t n, int distinct) {
    eng::Engine engine;  // the generator is an engine's
    eng::Random::Seed(42);
    std::vector<int> v(n);
    for (int& x : v) x = eng::Random::Range(0, distinct);
    return v;
}

template <class SortFn>
void Run(benchmark::State& state, int distinct, SortFn sortFn) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<int> source = RandomInts(n, distinct);
    std::vector<int> work(n);
    long long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(source.begin(), source.end(), work.begin());
        state.ResumeTiming();
        const long long before = ba_bench::AllocationCount();
        sortFn(work);
        allocs += ba_bench::AllocationCount() - before;
        benchmark::DoNotOptimize(work.data());
    }
    if (!std::is_sorted(work.begin(), work.end())) state.SkipWithError("not sorted");
    state.counters["allocs_per_sort"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * static_cast<long long>(n));
}

void QuickSort(std::vector<int>& v) { ba::SortMethods::Quick_Sort(v, 0, static_cast<int>(v.size()) - 1); }
void StdSort(std::vector<int>& v) { std::sort(v.begin(), v.end()); }

constexpr int kAnyInt = 1 << 30;
constexpr int kFewValues = 16;

void BM_QuickSort(benchmark::State& s) { Run(s, kAnyInt, QuickSort); }
void BM_StdSort(benchmark::State& s) { Run(s, kAnyInt, StdSort); }
void BM_QuickSortDuplicates(benchmark::State& s) { Run(s, kFewValues, QuickSort); }
void BM_StdSortDuplicates(benchmark::State& s) { Run(s, kFewValues, StdSort); }

}  // namespace

BENCHMARK(BM_QuickSort)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSort)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSortDuplicates)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortDuplicates)->Arg(1000000)->Unit(benchmark::kMillisecond);
