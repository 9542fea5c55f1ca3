/*
 * Keeps one ScreenMetrics as a subsystem of each engine, which Current reads and both Set
 * overloads replace.
 */
#include "engine/core/screen_metrics.h"

#include "engine/core/engine.h"

namespace eng {
namespace {

struct ScreenState {
    ScreenMetrics metrics;
};

}  // namespace

const ScreenMetrics& ScreenMetrics::Current() { return Engine::Current().Subsystem<ScreenState>().metrics; }

void ScreenMetrics::Set(const ScreenMetrics& metrics) { Set(Engine::Current(), metrics); }

void ScreenMetrics::Set(Engine& engine, const ScreenMetrics& metrics) {
    ScreenMetrics& m = engine.Subsystem<ScreenState>().metrics;
    m = metrics;
    // Corrected after the copy, so a reported 0 x 600 is stored as 1 x 600.
    if (m.width < 1) m.width = 1;
    if (m.height < 1) m.height = 1;
    if (m.windowWidth < 0) m.windowWidth = 0;
    if (m.windowHeight < 0) m.windowHeight = 0;
}

}  // namespace eng
