#pragma once
// Shots in flight: short-lived streaks from a shooter to its target, the
// render model of a shot that has no object of its own. Game code adds one
// per shot; the platform draws the live ones (a bright head travelling from
// `from` to `to` over the tracer's life, a fading tail, a flash where it
// lands). Storage is a fixed ring of kCapacity: adding never allocates, and
// the oldest streak gives way when it is full. Ages run on the game clock,
// so a paused game holds its shots still. One ring per engine.
#include <span>

#include "engine/core/math.h"

namespace eng {

struct Tracer {
    Vec3 from{}, to{};
    Color color{1, 0.9f, 0.5f, 1};
    double born = -1;  // game-clock time of the shot; < 0: an empty slot
    float lifetime = 0.14f;
};

namespace Tracers {

inline constexpr int kCapacity = 128;

void Add(Vec3 from, Vec3 to, Color color, float lifetime = 0.14f);
// Every slot of the ring (a drawer skips empty and expired ones).
std::span<const Tracer> All();
// Progress of a tracer at game time now: 0 fired, 1 landed; < 0 or > 1 when not live.
float Progress(const Tracer& t, double now);
void Clear();

}  // namespace Tracers
}  // namespace eng
