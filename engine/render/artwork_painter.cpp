/*
 * Holds one paint callback per engine, which Set marks due and RunIfDue calls once.
 */
#include "engine/render/artwork_painter.h"

#include "engine/core/engine_local.h"

namespace eng::ArtworkPainter {
namespace {
struct State {
    Paint paint = nullptr;
    bool due = false;
};
EngineLocal<State> g_state;
}  // namespace

void Set(Paint paint) {
    State& s = g_state;
    s.paint = paint;
    s.due = paint != nullptr;
}

void RunIfDue() {
    if (!Engine::HasCurrent()) return;
    State& s = g_state;
    if (!s.due || !s.paint) return;
    // Cleared before the call, so a Set made inside the painter stays due.
    s.due = false;
    s.paint();
}

}  // namespace eng::ArtworkPainter
