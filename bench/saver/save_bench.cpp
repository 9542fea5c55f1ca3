// Save-file and save-front costs: serialising and enciphering a store (the
// disk write aside), deciphering and reading it back, for the game's profile
// store and for large mixed stores; and the front's per-frame get/set path.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/alloc_counter.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "src/saver/save_json.h"
#include "src/saver/save_manager.h"
#include "src/saver/saver.h"

namespace {

// The keys the game's profile and screens keep.
ba::DataSave ProfileStore() {
    ba::DataSave s;
    s.boolSave.Set("TutorialCompleted_", true);
    s.boolSave.Set("NukeTutorialCompleted_", true);
    s.intSave.Set("CurrentRank_", 3);
    s.intSave.Set("GamesWon_", 12);
    s.intSave.Set("GamesPlayed_", 20);
    s.floatSave.Set("PlayerXP_", 340.0f);
    s.stringSave.Set("Username_", "Player1234");
    return s;
}

// n entries spread over every section.
ba::DataSave LargeStore(int n) {
    ba::DataSave s;
    for (int i = 0; i < n; ++i) {
        std::string key = "key" + std::to_string(i) + "_t" + std::to_string(i % 7);
        switch (i % 10) {
            case 0: s.boolSave.Set(key, i % 3 == 0); break;
            case 1: s.byteSave.Set(key, static_cast<std::uint8_t>(i)); break;
            case 2: s.shortSave.Set(key, static_cast<std::int16_t>(i)); break;
            case 3: s.intSave.Set(key, i); break;
            case 4: s.longSave.Set(key, std::int64_t{i} << 20); break;
            case 5: s.floatSave.Set(key, static_cast<float>(i) * 0.5f); break;
            case 6: s.stringSave.Set(key, "value " + std::to_string(i)); break;
            case 7: s.vector3Save.Set(key, ba::Vec3(1, 2, static_cast<float>(i))); break;
            case 8:
                s.arraySave.Set(key, ba::ArrayWrapper::Of<std::int32_t>(std::make_shared<std::vector<std::int32_t>>(
                                         std::vector<std::int32_t>{i, i + 1, i + 2})));
                break;
            default: {
                ba::DictionaryWrapper d = ba::DictionaryWrapper::Empty(ba::ElementKind::Single);
                d.keys = {"a", "b"};
                d.values = std::vector<float>{1.0f, static_cast<float>(i)};
                s.dictionarySave.Set(key, std::move(d));
            }
        }
    }
    return s;
}

// The pass phrase, the data folder and the save front are an engine's.
void Encode(benchmark::State& state, const ba::DataSave& store) {
    eng::Engine engine;
    std::vector<std::uint8_t> out;
    std::string error;
    for (auto _ : state) {
        if (!ba::Saver::Encode(store, out, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
    state.SetComplexityN(static_cast<benchmark::IterationCount>(store.EntryCount()));
}

void Decode(benchmark::State& state, const ba::DataSave& store) {
    eng::Engine engine;
    std::vector<std::uint8_t> cipher;
    std::string error;
    ba::Saver::Encode(store, cipher, error);
    for (auto _ : state) {
        ba::DataSave back = ba::Saver::Decode(cipher);
        benchmark::DoNotOptimize(back.EntryCount());
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(store.EntryCount()));
}

void BM_SaveProfile(benchmark::State& state) { Encode(state, ProfileStore()); }
void BM_LoadProfile(benchmark::State& state) { Decode(state, ProfileStore()); }
void BM_SaveLarge(benchmark::State& state) { Encode(state, LargeStore(static_cast<int>(state.range(0)))); }
void BM_LoadLarge(benchmark::State& state) { Decode(state, LargeStore(static_cast<int>(state.range(0)))); }

// The whole save with the disk: temporary file, flush, rename.
void BM_SaveProfileToDisk(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("ba-bench-saver-" + std::to_string(::getpid()));
    eng::Engine engine;
    eng::DataFolder::Set(dir);
    ba::DataSave store = ProfileStore();
    for (auto _ : state) ba::Saver::Save(store);
    std::filesystem::remove_all(dir);
}

// One frame's worth of profile traffic through the front: what the HUD and
// the match controller read, plus one changed value.
void BM_SaveManagerFrame(benchmark::State& state) {
    eng::Log::SetEcho(eng::Log::Echo::None);
    eng::Engine engine;  // an empty front that does not save at once
    ba::SaveManager::Save("CurrentRank", 3);
    ba::SaveManager::Save("GamesPlayed", 20);
    ba::SaveManager::Save("PlayerXP", 340.0f);
    ba::SaveManager::Save("Username", "Player1234");
    ba::SaveManager::Save("TutorialCompleted", true);
    std::int32_t played = 20;
    long long allocs = 0;
    for (auto _ : state) {
        long long before = ba_bench::AllocationCount();
        benchmark::DoNotOptimize(ba::SaveManager::HasKey("TutorialCompleted"));
        benchmark::DoNotOptimize(ba::SaveManager::LoadInt("CurrentRank"));
        benchmark::DoNotOptimize(ba::SaveManager::LoadFloat("PlayerXP"));
        ba::SaveManager::Save("GamesPlayed", ++played);
        ba::SaveManager::Save("Username", (played & 1) ? "Player1234" : "Player4321");
        allocs += ba_bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}

// The save tool's JSON, both ways, for stores of every kind of entry: both
// must grow linearly with the number of keys.
void BM_StoreToJson(benchmark::State& state) {
    ba::DataSave store = LargeStore(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ba::StoreToJsonText(store).size());
    state.SetComplexityN(state.range(0));
}

void BM_StoreFromJson(benchmark::State& state) {
    const std::string text = ba::StoreToJsonText(LargeStore(static_cast<int>(state.range(0))));
    std::string error;
    for (auto _ : state) {
        ba::DataSave back;
        if (!ba::StoreFromJsonText(text, back, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(back.EntryCount());
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_StoreToJson)
    ->RangeMultiplier(2)
    ->Range(10000, 80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_StoreFromJson)
    ->RangeMultiplier(2)
    ->Range(10000, 80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SaveProfile);
BENCHMARK(BM_LoadProfile);
BENCHMARK(BM_SaveLarge)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_LoadLarge)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveProfileToDisk)->Iterations(50);
BENCHMARK(BM_SaveManagerFrame);
