#pragma once
// The maker's general utilities: random names, distinct random numbers,
// shuffles, the pointer-over-UI test and small geometry. The rendering
// helpers (shared property block, colour changes, average colours, ragdoll,
// curves) are in render_utilities.h.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "src/tools/extensions.h"

namespace ba::MorloUtilities {

// The built-in name table, 84 entries; "Micanvil" and "Shgiters" stand twice
// (entries 75 and 83, 76 and 84 counted from 1).
inline constexpr std::size_t kRandomNameCount = 84;
extern const std::array<std::string_view, kRandomNameCount> randomNames;

// Entry r of the built-in table for one integer draw r in [0, 84), as stored.
const std::string& GenerateRandomName();

// Shape of the resource "RandomNames": {"Names": ["...", ...]}.
struct NamesDataWrapper {
    std::vector<std::string> Names;
};
// Parses the JSON text of "RandomNames"; false (with an error in the log
// naming the problem) when it is not of that shape.
bool ParseNamesData(std::string_view jsonText, NamesDataWrapper& out);
// Loads "RandomNames" on every call and answers entry r of Names for one
// integer draw r in [0, count). An unreadable or empty resource logs an error
// and answers the empty text, without a draw.
std::string GenerateRandomNameJson();

// quantity distinct integers drawn in [0, maxRange), in the order accepted,
// none of them in numbersToIgnore. Nothing (and no draw) when quantity <= 0.
// Asking for more than the admissible values (maxRange less the distinct
// ignored values inside the range) logs an error and answers an empty list
// at once instead of drawing for ever.
std::vector<int> GenerateRandomNumberArray(int quantity, int maxRange);
std::vector<int> GenerateRandomNumberArray(int quantity, int maxRange, std::span<const int> numbersToIgnore);

// True when the mouse pointer is over a UI element that receives raycasts.
bool MouseOverUI();

// Same algorithm as MorloExtensions::Shuffle.
template <class Sequence>
void Shuffle(Sequence&& list) {
    MorloExtensions::Shuffle(list);
}

// (x - in_min) * (out_max - out_min) / (in_max - in_min) + out_min, not
// clamped; in_min == in_max divides by zero (infinite or NaN, no error).
float Map(float x, float in_min, float in_max, float out_min, float out_max);
// Distance from point to the straight line through p1 and p2 (NaN when p1 == p2).
float DistanceFromPointToPlane(eng::Vec2 point, eng::Vec2 p1, eng::Vec2 p2);
// v turned counter-clockwise by angle degrees.
eng::Vec2 RotateVector(eng::Vec2 v, float angle);
// Selected components are real draws in [min, max] (order x, y, z), the others 0.
eng::Vec3 GenerateRandomVector(eng::Vec3 axisToRandomize, float min, float max);
// value clamped to [min, max].
float EqualClamp(float value, float min, float max);

}  // namespace ba::MorloUtilities
