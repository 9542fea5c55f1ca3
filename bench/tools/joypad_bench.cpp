// One frame of the joypad demo with two fingers dragging the joysticks and a
// third holding the button: the touch joypad's per-frame work, through the
// input model and the UI event system.
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/event_system.h"
#include "src/joypad/joypad_demo.h"

namespace {

void BM_JoypadFrame(benchmark::State& state) {
    eng::Engine engine;
    eng::ScriptedInputSource input;
    input.SetScreen(1080, 1920);
    eng::Input::Attach(engine, &input);
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    const ba::JoypadDemo demo = ba::BuildJoypadDemo();
    input.BeginTouch(0, {270, 480});
    input.BeginTouch(1, {810, 480});
    input.BeginTouch(2, {540, 1260});
    engine.Step();
    // Warm up: let every list reach its working size.
    for (int i = 0; i < 60; ++i) {
        input.MoveTouch(0, {270.0f + static_cast<float>(i % 50), 480});
        input.MoveTouch(1, {810, 480.0f - static_cast<float>(i % 50)});
        engine.Step();
    }
    long long allocs = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        input.MoveTouch(0, {270.0f + static_cast<float>(frame % 200), 480});
        input.MoveTouch(1, {810, 480.0f - static_cast<float>(frame % 200)});
        const long long before = ba_bench::AllocationCount();
        engine.Step();
        allocs += ba_bench::AllocationCount() - before;
    }
    benchmark::DoNotOptimize(demo.left->Direction());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_JoypadFrame)->Unit(benchmark::kMicrosecond);
