#pragma once
// Small helpers shared by the HUD and the screens: the match controller's
// profile, rank-indexed lookups that never read past a table, and tweens
// that begin after a delay from the value their target holds then.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/function.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

namespace ba {

class PlayerStats;

// Sets label's text, cut short with "..." when it is wider than the label's
// rectangle at the label's font size (a long name stays readable on its
// plate instead of being drawn smaller). Cuts fall between whole characters.
void SetClippedText(eng::Text* label, std::string_view text);

// The match controller's profile, or none while no arena scene is loaded.
PlayerStats* MatchStats();

// The designer's name for a rank from the match controller's table, or the
// built-in name while no arena scene is loaded.
std::string RankName(std::int32_t rank);

// table[rank]; a rank beyond the table takes the last entry and a negative
// one the first, so a stored rank outside the configured tables never reads
// past them. An empty table gives a default value.
template <class T>
T RankEntry(const std::vector<T>& table, std::int32_t rank) {
    if (table.empty()) return T{};
    if (rank < 0) return table.front();
    const auto i = static_cast<std::size_t>(rank);
    return i < table.size() ? table[i] : table.back();
}

// The anchored position (centre-anchored in its parent) that puts rect's
// centre over a world point as the main camera shows it.
eng::Vec2 CanvasPositionOf(const eng::RectTransform& rect, eng::Vec3 world);

// Runs start after delay seconds on the tween clock, cancelled with target.
// Used for delayed UI tweens whose start value must be read when they begin.
void AfterDelay(eng::Object* target, float delay, eng::InplaceFunction<void()> start);

// A routine's wait until the game clock reaches due (the next frame when it
// already has). Loops that add their step to a due time rather than waiting
// from each resume keep their period exact on average at any frame length.
eng::WaitSeconds WaitUntil(double due);

}  // namespace ba
