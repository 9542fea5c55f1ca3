// A frame of a HUD-sized UI: the event system following a dragging finger,
// layout groups rebuilding, and the draw walk a renderer makes. Nothing
// should be allocated once the UI is built.
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/ui.h"

namespace {

// Builds a small UI world and measures two costs on it: a full frame under a dragging finger, and
// a single raycast. The constructor makes the canvas and steps the engine until the layout has had
// time to settle, so the benchmarks start from a finished UI. Each benchmark builds its own world,
// with the row count as its argument, and divides the allocations of its whole loop by the number
// of passes.
struct UiWorld {
    // Declared first, so the engine exists before the constructor body attaches the input and
    // creates objects.
    eng::Engine engine;
    eng::ScriptedInputSource input;
    eng::Canvas* canvas = nullptr;

    explicit UiWorld(int rows) {
        eng::Input::Attach(engine, &input);
        input.SetScreen(1080, 1920);
        engine.Step();
        eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
        canvas = eng::UiBuilder::CreateCanvas("HUD", {1080, 1920}, 0.5f);
        eng::Transform* root = &canvas->transform();
        // Eight buttons 100 wide at a pitch of 110: x runs from -400 to 370, leaving gaps of 10.
        for (int i = 0; i < 8; ++i) {
            eng::Button* b = eng::UiBuilder::CreateButton("Button", root, {-400.0f + 110 * i, -800}, {100, 100}, "B");
            b->onClick.AddCallback([] {});
        }
        eng::Image* bar = eng::UiBuilder::CreateImage("Bar", root, {0, 880}, {800, 40});
        bar->SetType(eng::Image::Type::Filled);
        eng::Image* view = eng::UiBuilder::CreateImage("View", root, {0, 0}, {600, 900});
        view->gameObject().AddComponent<eng::RectMask2D>();
        auto* scroll = view->gameObject().AddComponent<eng::ScrollRect>();
        eng::RectTransform* content = eng::UiBuilder::CreateRect("Content", &view->transform(), {0, 0}, {0, 0});
        // The anchors span the parent's full width at y = 1 and the pivot lies on that same edge,
        // so the edge stays put when the fitter changes the height.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        auto* list = content->gameObject().AddComponent<eng::VerticalLayoutGroup>();
        list->childForceExpandHeight = false;
        list->childControlWidth = true;
        content->gameObject().AddComponent<eng::ContentSizeFitter>()->verticalFit =
            eng::ContentSizeFitter::FitMode::PreferredSize;
        scroll->SetContent(content);
        for (int i = 0; i < rows; ++i)
            eng::UiBuilder::CreateText("Row", &content->transform(), {0, 0}, {600, 40},
                                       "<color=#ffcc00>row</color> text", 18);
        // The rows were added after the layout group and the fitter, so a few frames are run to
        // work out their sizes before anything is measured.
        for (int i = 0; i < 10; ++i) engine.Step();
    }
};

void BM_UiFrame(benchmark::State& state) {
    UiWorld w(static_cast<int>(state.range(0)));
    long long items = 0;
    auto countItem = [&](const eng::UiDrawItem&) { ++items; };
    // Warm-up gesture: the event system's per-pointer storage reaches its working size.
    w.input.BeginTouch(0, {540, 960});
    w.engine.Step();
    float y = 960;
    // Read after the touch has begun and been stepped once, so that the first press is not
    // counted.
    long long before = ba_bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // The finger moves on every frame, so no frame is idle: y climbs by 7 from 960 to 1303,
        // the first value above 1300, jumps to 700, then climbs again to 1302 and repeats.
        y = y > 1300 ? 700 : y + 7;
        w.input.MoveTouch(0, {540, y});
        w.engine.Step();
        eng::UiDraw::ForEach(countItem);
        ++frames;
    }
    // Taken before the touch ends, so the release and its frame stay out of the figure.
    long long allocs = ba_bench::AllocationCount() - before;
    w.input.EndTouch(0);
    w.engine.Step();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["items_per_frame"] = frames ? static_cast<double>(items) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_UiFrame)->Arg(20)->Arg(100);

void BM_UiRaycast(benchmark::State& state) {
    // The engine is not stepped in this benchmark's loop, so the raycast meets the same UI on each
    // pass.
    UiWorld w(static_cast<int>(state.range(0)));
    std::vector<eng::RaycastResult> hits;
    // Room for 64 hits is reserved before counting starts, so the vector need not grow during the
    // loop while the hits fit.
    hits.reserve(64);
    long long before = ba_bench::AllocationCount();
    std::int64_t n = 0;
    for (auto _ : state) {
        // The point is 60 below or above the middle of the 1080x1920 screen, within the 600x900
        // scroll view, so the ray goes through the list and not just the bare canvas.
        eng::UiRaycast::RaycastAll({540, 900}, hits);
        benchmark::DoNotOptimize(hits.data());
        ++n;
    }
    state.counters["allocs_per_frame"] =
        n ? static_cast<double>(ba_bench::AllocationCount() - before) / static_cast<double>(n) : 0;
}
BENCHMARK(BM_UiRaycast)->Arg(20)->Arg(100);

}  // namespace
