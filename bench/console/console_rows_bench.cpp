// One frame of the open console with N log rows kept: the cost of a frame
// must not grow with N (only the rows in view have objects), and a steady
// frame allocates nothing. Also one frame while the view scrolls, which
// re-binds the pooled rows.
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/rect_transform.h"
#include "src/console/console.h"
#include "src/console/debugger_controller.h"
#include "src/console/debugger_overlay.h"

namespace {

// Rows as a busy match logs them: units of both teams, and waves announced
// three times in a row (which collapsing joins).
void FillBusyLog(ba::Console& c, long long rows) {
    const std::string trace = "at void ba::Spawner::Update() (src/match/character_spawner.cpp:120)";
    c.elements.reserve(static_cast<std::size_t>(rows));
    for (long long i = 0; i < rows; ++i) {
        if (i % 10 >= 7)
            c.LogMessageReceived("<color=#FFB347>wave</color> " + std::to_string(i / 10) + " of the allies ready",
                                 trace, eng::LogType::Warning);
        else
            c.LogMessageReceived(
                "spawned unit " + std::to_string(i) + (i % 2 ? " of the allies' pool" : " of the enemies' pool"), trace,
                eng::LogType::Log);
    }
}

struct OpenConsole {
    eng::Engine engine;
    eng::ScriptedInputSource input;
    ba::MorloDebugger* debugger = nullptr;

    explicit OpenConsole(long long rows, bool busy = false) {
        eng::Log::SetEcho(eng::Log::Echo::None);
        input.SetScreen(1080, 1920);
        eng::Input::Attach(engine, &input);
        debugger = ba::CreateDebuggerOverlay()->GetComponent<ba::MorloDebugger>();
        engine.Step();
        debugger->ShowDebugger();
        debugger->SetActiveWindow(0);
        ba::Console& c = *debugger->console;
        c.maxRows = 0;  // every row kept: the cost must not grow with them
        if (busy) {
            FillBusyLog(c, rows);
        } else {
            c.elements.reserve(static_cast<std::size_t>(rows));
            // Rows as the log makes them: a message, and a trace naming a source line.
            const std::string trace = "at void ba::Spawner::Update() (src/match/character_spawner.cpp:120)";
            for (long long i = 0; i < rows; ++i)
                c.LogMessageReceived("spawned unit " + std::to_string(i) + " of the allies' pool", trace,
                                     i % 7 ? eng::LogType::Log : eng::LogType::Warning);
        }
        for (int i = 0; i < 20; ++i) engine.Step();
    }
    ~OpenConsole() { eng::Log::SetEcho(eng::Log::Echo::Errors); }
};

void Report(benchmark::State& state, long long before, long long frames, ba::Console& c) {
    const long long allocs = ba_bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["bound_rows"] = static_cast<double>(c.BoundRowViews());
}

void BM_ConsoleFrame(benchmark::State& state) {
    OpenConsole open(state.range(0));
    const long long before = ba_bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        open.engine.Step();
        ++frames;
    }
    Report(state, before, frames, *open.debugger->console);
}
BENCHMARK(BM_ConsoleFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The measured frames of a scroll: three rows down a frame, back to the top
// near the end of the list.
void ScrollFrames(benchmark::State& state, OpenConsole& open) {
    ba::Console& c = *open.debugger->console;
    const float span = static_cast<float>(c.VisibleRowCount()) * c.rowHeight;
    float y = 0;
    const long long before = ba_bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        y += c.rowHeight * 3;
        if (y > span - 2000) y = 0;
        c.viewport->SetAnchoredPositionY(y);
        open.engine.Step();
        ++frames;
    }
    Report(state, before, frames, c);
}

void BM_ConsoleScrollFrame(benchmark::State& state) {
    OpenConsole open(state.range(0));
    ScrollFrames(state, open);
}
BENCHMARK(BM_ConsoleScrollFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Scrolling the busy log with a search ("ALLIES", in another case than the
// rows) and collapsing on: only the rows in view are bound and marked, into
// buffers kept from frame to frame.
void BM_ConsoleScrollSearchCollapseFrame(benchmark::State& state) {
    OpenConsole open(state.range(0), true);
    ba::Console& c = *open.debugger->console;
    c.SetSearch("ALLIES");
    c.SetCollapse(true);
    open.engine.Step();
    const float span = static_cast<float>(c.VisibleRowCount()) * c.rowHeight;
    // One pass over the list first: a row view's buffers grow to the longest row it shows.
    for (float y = 0; y < span - 2000; y += c.rowHeight * 3) {
        c.viewport->SetAnchoredPositionY(y);
        open.engine.Step();
    }
    ScrollFrames(state, open);
    state.counters["rows_shown"] = static_cast<double>(c.VisibleRowCount());
}
BENCHMARK(BM_ConsoleScrollSearchCollapseFrame)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One search over every row, as each letter typed runs it (collapsing on):
// the queries alternate so that every iteration filters the whole log. The
// second argument picks narrow queries (a few rows match) or broad ones
// (most rows match, and collapsing compares them).
void BM_ConsoleSearch(benchmark::State& state) {
    OpenConsole open(state.range(0), true);
    ba::Console& c = *open.debugger->console;
    c.SetCollapse(true);
    const char* narrow[] = {"unit 4242", "Wave 31"};
    const char* broad[] = {"ALLIES", "of the"};
    const char* const* queries = state.range(1) ? broad : narrow;
    int k = 0;
    for (auto _ : state) {
        c.SetSearch(queries[k]);
        k ^= 1;
        benchmark::DoNotOptimize(c.VisibleRowCount());
    }
    state.counters["rows"] = static_cast<double>(c.elements.size());
    state.counters["rows_shown"] = static_cast<double>(c.VisibleRowCount());
}
BENCHMARK(BM_ConsoleSearch)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

// The watch list refreshing 60 watched fields (integers, reals, booleans,
// short texts) each frame, a third of them changing every frame.
struct Watched : eng::Component {
    int ticks = 0;
    float speed = 1.5f;
    bool on = false;
    std::string state = "idle";
    static void Reflect(eng::TypeBuilder<Watched>& t) {
        t.Name("bench.Watched")
            .Field("ticks", &Watched::ticks, eng::Marker::DebugField)
            .Field("speed", &Watched::speed, eng::Marker::DebugField)
            .Field("on", &Watched::on, eng::Marker::DebugField)
            .Field("state", &Watched::state, eng::Marker::DebugField);
    }

protected:
    void Update() override { ++ticks; }
};

void BM_WatchListFrame(benchmark::State& state) {
    OpenConsole open(0);
    for (int i = 0; i < 15; ++i) eng::GameObject::Create("watched")->AddComponent<Watched>();
    open.debugger->RefreshDebuggableVariables();
    open.debugger->SetActiveWindow(3);
    for (int i = 0; i < 20; ++i) open.engine.Step();
    const long long before = ba_bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        open.engine.Step();
        ++frames;
    }
    Report(state, before, frames, *open.debugger->console);
}
BENCHMARK(BM_WatchListFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
