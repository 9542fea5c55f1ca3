/*
 * Draws distinct random integers by rejection and does small vector and range arithmetic. The
 * array generator first counts how many values it could accept, so its draw loop starts only when
 * enough of them exist to fill the list. The form without ignored numbers passes an empty list to
 * the other one, and random vectors are left to MorloExtensions with a zero vector as the start.
 */
#include "src/tools/utilities.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace ba::MorloUtilities {
namespace {

bool Holds(std::span<const int> values, int v) { return std::find(values.begin(), values.end(), v) != values.end(); }

// Values in [0, maxRange) that are not ignored.
long long AdmissibleCount(int maxRange, std::span<const int> ignore) {
    if (maxRange <= 0) return 0;
    std::vector<int> inside;
    for (int v : ignore)
        if (v >= 0 && v < maxRange) inside.push_back(v);
    // Sorting comes first because unique drops only neighbouring repeats. With maxRange 5 and
    // ignored 7, 2, 2, -1, inside ends as {2} and 4 values remain.
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    return static_cast<long long>(maxRange) - static_cast<long long>(inside.size());
}

}  // namespace

std::vector<int> GenerateRandomNumberArray(int quantity, int maxRange) {
    return GenerateRandomNumberArray(quantity, maxRange, {});
}

std::vector<int> GenerateRandomNumberArray(int quantity, int maxRange, std::span<const int> numbersToIgnore) {
    std::vector<int> result;
    if (quantity <= 0) return result;
    const long long admissible = AdmissibleCount(maxRange, numbersToIgnore);
    if (quantity > admissible) {
        eng::Log::Error("GenerateRandomNumberArray: asked for " + std::to_string(quantity) +
                        " distinct numbers but only " + std::to_string(admissible) + " exist in [0, " +
                        std::to_string(maxRange) + ") outside the ignored ones");
        return result;
    }
    result.reserve(static_cast<std::size_t>(quantity));
    // A rejected draw is repeated, so the number of draws taken from the generator can exceed
    // quantity and grows as the admissible values run out.
    while (static_cast<int>(result.size()) < quantity) {
        const int a = eng::Random::Range(0, maxRange);
        if (Holds(result, a) || Holds(numbersToIgnore, a)) continue;
        result.push_back(a);
    }
    return result;
}

float Map(float x, float in_min, float in_max, float out_min, float out_max) {
    return (x - in_min) * (out_max - out_min) / (in_max - in_min) + out_min;
}

float DistanceFromPointToPlane(eng::Vec2 point, eng::Vec2 p1, eng::Vec2 p2) {
    const eng::Vec2 d = p2 - p1;
    // The cross product of the direction and the offset, divided by the direction's length. For p1
    // (0,0), p2 (4,0) and point (1,3) it is 12 / 4 = 3.
    return std::fabs(d.x * (p1.y - point.y) - (p1.x - point.x) * d.y) / std::sqrt(d.x * d.x + d.y * d.y);
}

eng::Vec2 RotateVector(eng::Vec2 v, float angle) {
    const float a = angle * 0.017453292f;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

eng::Vec3 GenerateRandomVector(eng::Vec3 axisToRandomize, float min, float max) {
    return MorloExtensions::RandomizeVector(eng::Vec3{}, axisToRandomize, min, max);
}

float EqualClamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace ba::MorloUtilities
