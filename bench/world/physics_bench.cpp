// Physics queries per frame: sphere overlaps through the grid beside a scan
// of every collider in the same world, ray casts, and the per-frame sync of
// collider components. Worlds keep one collider per 4 square metres, so a
// query meets about as many neighbours in a small world as in a large one.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/common/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_components.h"
#include "engine/physics/physics.h"

namespace {

using eng::Collider;
using eng::PhysicsWorld;
using eng::Vec3;

struct World {
    std::unique_ptr<PhysicsWorld> world;
    std::vector<Vec3> probes;  // query points, cycled through
    float half = 0;
};

World MakeWorld(int n, bool grid) {
    PhysicsWorld::Settings s;
    s.useGrid = grid;
    World w{std::make_unique<PhysicsWorld>(s), {}, std::sqrt(n * 4.0f) * 0.5f};
    w.world->Reserve(n);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(-w.half, w.half);
    for (int i = 0; i < n; ++i) {
        Vec3 p{pos(rng), 0.9f, pos(rng)};
        if (i % 4 == 3) w.world->AddBox(p, {0.5f, 0.9f, 0.5f}, eng::kCharacterLayer);
        else w.world->AddCapsule(p, 0.4f, 1.8f, eng::kCharacterLayer);
    }
    for (int i = 0; i < 256; ++i) w.probes.push_back({pos(rng), 0.0f, pos(rng)});
    return w;
}

void ReportAllocs(benchmark::State& state, long long before) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(ba_bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

// One target finder's search as the arena configures it: radius 3.5 on the
// "Character" layer into 20 colliders.
void Overlap(benchmark::State& state, bool grid) {
    World w = MakeWorld(static_cast<int>(state.range(0)), grid);
    std::array<Collider*, 20> buf{};
    const eng::LayerMask mask = eng::MaskOfLayer(eng::kCharacterLayer);
    std::size_t i = 0;
    int found = 0;
    long long before = ba_bench::AllocationCount();
    for (auto _ : state) {
        found += w.world->OverlapSphere(w.probes[i++ & 255], 3.5f, buf, mask);
        benchmark::DoNotOptimize(buf.data());
    }
    ReportAllocs(state, before);
    state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_OverlapGrid(benchmark::State& state) { Overlap(state, true); }
void BM_OverlapBrute(benchmark::State& state) { Overlap(state, false); }
// Side by side per size, around the count where the world stops scanning.
void OverlapSizes(benchmark::internal::Benchmark* b) {
    for (int n : {20, 40, 64, 100, 200, 2000}) b->Arg(n);
}
BENCHMARK(BM_OverlapGrid)->Apply(OverlapSizes);
BENCHMARK(BM_OverlapBrute)->Apply(OverlapSizes);

// A spawn-point check: a 1 x 1 x 1 box into 5 colliders.
void BM_OverlapBox(benchmark::State& state) {
    World w = MakeWorld(static_cast<int>(state.range(0)), true);
    std::array<Collider*, 5> buf{};
    std::size_t i = 0;
    long long before = ba_bench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.world->OverlapBox(w.probes[i++ & 255], {0.5f, 0.5f, 0.5f}, buf));
    }
    ReportAllocs(state, before);
}
BENCHMARK(BM_OverlapBox)->Arg(2000);

// The drag input's ray from a camera above the arena down onto it.
void BM_Raycast(benchmark::State& state) {
    World w = MakeWorld(static_cast<int>(state.range(0)), true);
    w.world->AddBox({0, -0.5f, 0}, {w.half, 0.5f, w.half}, 3);  // the floor
    std::size_t i = 0;
    eng::RaycastHit hit;
    long long before = ba_bench::AllocationCount();
    for (auto _ : state) {
        Vec3 target = w.probes[i++ & 255];
        Vec3 eye{0, 30, -w.half - 20};
        benchmark::DoNotOptimize(w.world->Raycast(eye, target - eye, hit));
    }
    ReportAllocs(state, before);
}
BENCHMARK(BM_Raycast)->Arg(20)->Arg(2000);

// A whole engine frame of objects with collider components, an eighth of
// them moving, one pooled object parked and activated again per frame; the
// physics sync is the frame's main work.
void BM_ColliderSync(benchmark::State& state) {
    eng::Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<eng::GameObject*> units;
    for (int i = 0; i < n; ++i) {
        eng::GameObject* go = eng::GameObject::Create("Unit");
        go->SetLayer(eng::kCharacterLayer);
        go->AddComponent<eng::CapsuleCollider>();
        go->transform().SetPosition({static_cast<float>(i % 45), 0, static_cast<float>(i / 45)});
        units.push_back(go);
    }
    engine.Step();
    float t = 0;
    auto frame = [&] {
        t += 0.1f;
        for (int i = 0; i < n; i += 8) units[static_cast<std::size_t>(i)]->transform().Translate({std::sin(t), 0, 0});
        eng::GameObject* pooled = units[static_cast<std::size_t>(static_cast<int>(t * 10) % n)];
        pooled->SetActive(false);
        pooled->SetActive(true);
        engine.Step();
    };
    // Each run has a fresh world: let every object pass through its cells and
    // every pooled one park once, so the grid's buckets reach their working size.
    for (int i = 0; i < n + 64; ++i) frame();
    long long before = ba_bench::AllocationCount();
    for (auto _ : state) frame();
    ReportAllocs(state, before);
}
BENCHMARK(BM_ColliderSync)->Arg(100)->Arg(2000);

}  // namespace
