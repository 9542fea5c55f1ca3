/*
 * Records shots in a per-engine ring, where each Add overwrites the slot at next and steps on,
 * wrapping from 127 to 0.
 */
#include "engine/render/tracers.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/render/render_registry.h"

namespace eng::Tracers {

void Add(Vec3 from, Vec3 to, Color color, float lifetime) {
    RenderRegistry::TracerRing& ring = RenderRegistry::Get().tracers;
    Tracer& t = ring.slots[static_cast<std::size_t>(ring.next)];
    ring.next = (ring.next + 1) % kCapacity;
    t.from = from;
    t.to = to;
    t.color = color;
    // A positive lifetime keeps Progress from dividing by zero.
    t.lifetime = lifetime > 0 ? lifetime : 0.01f;
    t.born = Time::timeExact();
}

std::span<const Tracer> All() { return RenderRegistry::Get().tracers.slots; }

float Progress(const Tracer& t, double now) {
    if (t.born < 0) return -1;
    return static_cast<float>((now - t.born) / static_cast<double>(t.lifetime));
}

// Default slots have born at -1, which Progress reads as empty.
void Clear() { RenderRegistry::Get().tracers = {}; }

}  // namespace eng::Tracers
