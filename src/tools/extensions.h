#pragma once
// The maker's general helpers on values: name checks, character filters,
// vector and rotation clamps, directions, comparisons and shuffles.
//
// Texts are UTF-8; lengths and character sets count UTF-16 code units, and
// malformed bytes read as U+FFFD (engine/core/utf.h). A mask is a vector whose components only say yes (any value
// other than 0) or no (exactly 0) for the matching component.
// "Clamped to [min, max]": below min becomes min, above max becomes max; with
// min > max the first test wins (the result is min), never undefined.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace ba::MorloExtensions {

// True when the name is acceptable: fewer than maxLength units (maxLength is
// excluded), at least minLength and at least one unit, no space (U+0020) as
// first or last unit, and none of its units in invalidChars.
bool VerifyName(std::string_view nameToVerify, std::int16_t minLength, std::int16_t maxLength);
bool VerifyName(std::string_view nameToVerify, std::int16_t minLength, std::int16_t maxLength,
                std::u16string_view invalidChars);

// The rule of VerifyName a name breaks (the first, in this order), or Fine
// when VerifyName accepts it; a screen tells the player which one.
// *offending, when given, receives the first unit of the set found.
enum class NameRule { Fine, Empty, TooLong, TooShort, SpaceAtEnd, InvalidCharacter };
NameRule BrokenNameRule(std::string_view nameToVerify, std::int16_t minLength, std::int16_t maxLength,
                        std::u16string_view invalidChars, char16_t* offending = nullptr);
// The same with the invalid characters given as a UTF-8 text.
bool VerifyName(std::string_view nameToVerify, std::int16_t minLength, std::int16_t maxLength,
                std::string_view invalidCharsUtf8);

// The text without every unit that occurs in the set. Removing one half of a
// surrogate pair leaves the other half, which comes out as U+FFFD.
std::string ReplaceChars(std::string_view stringToReplace, std::u16string_view charArray);
std::string ReplaceChars(std::string_view stringToReplace, std::string_view stringArray);

// Shuffles in place: n = count; while n > 1: k = draw in [0, n), --n, swap
// elements n and k. Zero or one element: unchanged, no draw. Works on
// std::vector, std::array, C arrays and spans.
template <class Sequence>
void Shuffle(Sequence&& list) {
    std::span items(list);
    int n = static_cast<int>(items.size());
    while (n > 1) {
        const int k = eng::Random::Range(0, n);
        --n;
        using std::swap;
        swap(items[static_cast<std::size_t>(n)], items[static_cast<std::size_t>(k)]);
    }
}

// A copy whose selected components (x, y, z, w of the mask) are clamped.
eng::Quat QuaterinonClamp(eng::Quat quaternionToClamp, eng::Quat axisToClamp, float min, float max);

// A copy in which each selected component is a real draw in [min, max], in the order x, y, z.
eng::Vec3 RandomizeVector(eng::Vec3 vectorToRandomize, eng::Vec3 axisToRandomize, float min, float max);

eng::Vec3 VectorClamp(eng::Vec3 vectorToClamp, eng::Vec3 axisToClamp, float min, float max);
eng::Vec2 VectorClamp(eng::Vec2 vectorToClamp, eng::Vec2 axisToClamp, float min, float max);
eng::Vec2 VectorEqualClamp(eng::Vec2 vectorToClamp, eng::Vec2 axisToClamp, float min, float max);
void ClampVector(eng::Vec3& vectorToClamp, eng::Vec3 axisToClamp, float min, float max);
void ClampVector(eng::Vec2& vectorToClamp, eng::Vec2 axisToClamp, float min, float max);

// Angles in degrees. Each selected component is first wrapped into
// (-180, 180] and then clamped to [min, max], so 350 counts as -10 rather
// than as a large positive angle; give min and max within [-180, 180].
// Unselected components are returned as they are.
eng::Vec3 ClampAngle(eng::Vec3 anglesToClamp, eng::Vec3 axisToClamp, float min, float max);
// One angle wrapped into (-180, 180]; not-a-number stays not-a-number.
float WrapAngle(float degrees);

// vectorA - vectorB.
eng::Vec3 Direction(eng::Vec3 vectorA, eng::Vec3 vectorB);
eng::Vec2 Direction(eng::Vec2 vectorA, eng::Vec2 vectorB);
// vectorA - vectorB at length 1; zero when the difference is 0.00001 long or shorter.
eng::Vec3 NormalizedDirection(eng::Vec3 vectorA, eng::Vec3 vectorB);
eng::Vec2 NormalizedDirection(eng::Vec2 vectorA, eng::Vec2 vectorB);
// The same, written into vectorA.
void GetDirection(eng::Vec3& vectorA, eng::Vec3 vectorB);
void GetDirection(eng::Vec2& vectorA, eng::Vec2 vectorB);
void GetNormalizedDirection(eng::Vec3& vectorA, eng::Vec3 vectorB);
void GetNormalizedDirection(eng::Vec2& vectorA, eng::Vec2 vectorB);

// x and z exactly equal; y is not compared.
bool VectorsEqualIgnoreY(eng::Vec3 vectorA, eng::Vec3 vectorB);
// Every component differs by at most tolerance (a difference equal to it counts as equal).
bool VectorsEqual(eng::Vec3 vectorA, eng::Vec3 vectorB, float tolerance);
bool VectorsEqual(eng::Vec2 vectorA, eng::Vec2 vectorB, float tolerance);

}  // namespace ba::MorloExtensions
