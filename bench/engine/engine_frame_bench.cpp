// One engine frame with 500 live components and 200 running tweens.
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"

namespace {

class Drifter : public eng::Component {
public:
    float phase = 0;

protected:
    void Update() override {
        phase += eng::Time::deltaTime();
        transform().SetLocalPosition({phase, 0, 0});
    }
};

void BM_EngineFrame(benchmark::State& state) {
    eng::EngineConfig config;
    config.reservedObjects = 1024;
    config.reservedTweens = 512;
    eng::Engine engine(config);
    std::vector<eng::GameObject*> objects;
    for (int i = 0; i < 500; ++i) {
        eng::GameObject* go = eng::GameObject::Create("drifter");
        go->AddComponent<Drifter>();
        objects.push_back(go);
    }
    // Endless ping-pong tweens keep 200 running in every frame.
    for (int i = 0; i < 200; ++i)
        eng::Tweens::Scale(&objects[i]->transform(), {2, 2, 2}, 0.5f + 0.01f * i).SetLoopPingPong(-1);
    for (int i = 0; i < 10; ++i) engine.Step();  // past Start and the first growth of storage

    const long long before = ba_bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step();
        ++frames;
    }
    const long long allocs = ba_bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["tweens"] = static_cast<double>(engine.tweens().ActiveCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A scene of N pooled units under one parent (each with a few components,
// most of them inactive) torn down in one frame: the cost per object stays
// flat as the scene grows.
void BM_SceneTeardown(benchmark::State& state) {
    eng::EngineConfig config;
    config.reservedObjects = 8192;
    eng::Engine engine(config);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        eng::GameObject* pool = eng::GameObject::Create("pool");
        for (int i = 0; i < n; ++i) {
            eng::GameObject* go = eng::GameObject::Create("unit");
            go->transform().SetParent(&pool->transform());
            go->AddComponent<Drifter>();
            go->AddComponent<Drifter>();
            go->SetActive(i % 4 == 0);
        }
        engine.Step();
        state.ResumeTiming();
        eng::Object::Destroy(pool);
        engine.Step();
    }
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneTeardown)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
