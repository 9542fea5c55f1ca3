// SortMethods beside std::sort and pattern-defeating quicksort (Boost.Sort's
// pdqsort, for comparison only) on the same inputs of 10^6 ints, side by
// side: random, already sorted, reversed, and 16 distinct values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#if BA_HAVE_BOOST_PDQSORT
#include <boost/sort/pdqsort/pdqsort.hpp>
#endif

#include "bench/common/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "src/tools/sort_methods.h"

namespace {

enum class Input { Random, Sorted, Reversed, Distinct16 };

// Builds the n values for one kind of input. The fixed seed gives the same values on repeated
// calls with the same arguments, so the sorts compared under one input name work on identical
// data.
std::vector<int> MakeInput(std::size_t n, Input kind) {
    eng::Engine engine;  // the generator is an engine's
    eng::Random::Seed(42);
    std::vector<int> v(n);
    switch (kind) {
        case Input::Random:
            for (int& x : v) x = eng::Random::Range(0, 1 << 30);
            break;
        case Input::Sorted:
            for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<int>(i);
            break;
        case Input::Reversed:
            // For n = 5 this gives 5, 4, 3, 2, 1: strictly descending, with no duplicates.
            for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<int>(n - i);
            break;
        case Input::Distinct16:
            for (int& x : v) x = eng::Random::Range(0, 16);
            break;
    }
    return v;
}

template <class SortFn>
void Run(benchmark::State& state, Input kind, SortFn sortFn) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<int> source = MakeInput(n, kind);
    std::vector<int> work(n);
    long long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration left work sorted, so without this copy all later ones would time
        // sorted input. work already holds n elements, so the copy needs no allocation, and the
        // pause keeps it out of the measured time.
        std::copy(source.begin(), source.end(), work.begin());
        state.ResumeTiming();
        // The counter is read right around the call, so allocs gathers only what is counted while
        // sortFn runs.
        const long long before = ba_bench::AllocationCount();
        sortFn(work);
        allocs += ba_bench::AllocationCount() - before;
        benchmark::DoNotOptimize(work.data());
    }
    // Looks at the result of the last iteration only, outside the timed loop.
    if (!std::is_sorted(work.begin(), work.end())) state.SkipWithError("not sorted");
    // kAvgIterations divides the total by the iterations: 30 allocations over 10 iterations show
    // as 3.
    state.counters["allocs_per_sort"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * static_cast<long long>(n));
}

// The last argument is the index of the last element. The size becomes an int before the
// subtraction, so an empty vector gives -1 and not a wrapped unsigned value.
void QuickSort(std::vector<int>& v) { ba::SortMethods::Quick_Sort(v, 0, static_cast<int>(v.size()) - 1); }
void StdSort(std::vector<int>& v) { std::sort(v.begin(), v.end()); }
#if BA_HAVE_BOOST_PDQSORT
void PdqSort(std::vector<int>& v) { boost::sort::pdqsort(v.begin(), v.end()); }
#endif

// Grouped by input, so that the figures to compare stand next to each other:
// BM_QuickSort/random/1000000, BM_PdqSort/random/1000000, ...
const bool registered = [] {
    // This runs during static initialization, so the benchmarks are registered before main starts.
    const std::pair<const char*, Input> inputs[] = {{"random", Input::Random},
                                                    {"sorted", Input::Sorted},
                                                    {"reversed", Input::Reversed},
                                                    {"distinct16", Input::Distinct16}};
    auto add = [](const char* sort, const char* input, Input kind, void (*fn)(std::vector<int>&)) {
        // kind and fn are captured by value because the benchmark runs after add has returned.
        benchmark::RegisterBenchmark((std::string(sort) + "/" + input).c_str(),
                                     [kind, fn](benchmark::State& s) { Run(s, kind, fn); })
            ->Arg(1000000)
            ->Unit(benchmark::kMillisecond);
    };
    for (const auto& [name, kind] : inputs) {
        add("BM_QuickSort", name, kind, QuickSort);
#if BA_HAVE_BOOST_PDQSORT
        add("BM_PdqSort", name, kind, PdqSort);
#endif
        add("BM_StdSort", name, kind, StdSort);
    }
    return true;
}();

}  // namespace
