/*
 * Checks names, filters characters, and clamps, wraps and compares vectors and angles, without any
 * state of its own. The text functions convert UTF-8 to UTF-16 first and work on single code
 * units; the VerifyName forms end in BrokenNameRule, so the rules live in one place. The masked
 * functions share Selected, and the clamps among them also share ClampOne. RandomizeVector is the
 * one function here that draws from the random generator.
 */
#include "src/tools/extensions.h"

#include <cmath>

#include "engine/core/utf.h"

namespace ba::MorloExtensions {
namespace {

bool Selected(float maskComponent) { return maskComponent != 0.0f; }

// Not-a-number fails both comparisons and comes back unchanged.
float ClampOne(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

bool Contains(std::u16string_view set, char16_t unit) { return set.find(unit) != std::u16string_view::npos; }

// The order decides which rule is reported. The empty test comes first because front() and back()
// need at least one unit, and it applies even when minLength is 0. With maxLength 10, a name of 9
// units passes and one of 10 is TooLong.
NameRule CheckLengthAndEnds(const std::u16string& units, std::int16_t minLength, std::int16_t maxLength) {
    const auto n = static_cast<long>(units.size());
    if (n < 1) return NameRule::Empty;
    if (n >= maxLength) return NameRule::TooLong;
    if (n < minLength) return NameRule::TooShort;
    return units.front() != u' ' && units.back() != u' ' ? NameRule::Fine : NameRule::SpaceAtEnd;
}

}  // namespace

// Length and ends are tested before the characters, so a name that breaks several rules reports
// the earlier one. *offending is written only together with InvalidCharacter and otherwise keeps
// its old value. An empty set forbids nothing.
NameRule BrokenNameRule(std::string_view nameToVerify, std::int16_t minLength, std::int16_t maxLength,
                        std::u16string_view invalidChars, char16_t* offending) {
    const std::u16string units = eng::Utf::ToUtf16(nameToVerify);
    if (const NameRule r = CheckLengthAndEnds(units, minLength, maxLength); r != NameRule::Fine) return r;
    for (char16_t u : units)
        if (Contains(invalidChars, u)) {
            if (offending) *offending = u;
            return NameRule::InvalidCharacter;
        }
    return NameRule::Fine;
}

bool VerifyName(std::string_view nameToVerify, std::int16_t minLength, std::int16_t maxLength) {
    return BrokenNameRule(nameToVerify, minLength, maxLength, {}) == NameRule::Fine;
}

bool VerifyName(std::string_view nameToVerify, std::int16_t minLength, std::int16_t maxLength,
                std::u16string_view invalidChars) {
    return BrokenNameRule(nameToVerify, minLength, maxLength, invalidChars) == NameRule::Fine;
}

bool VerifyName(std::string_view nameToVerify, std::int16_t minLength, std::int16_t maxLength,
                std::string_view invalidCharsUtf8) {
    // The converted set is a temporary that lives until the call returns, so the view on it stays
    // valid throughout.
    return VerifyName(nameToVerify, minLength, maxLength, std::u16string_view(eng::Utf::ToUtf16(invalidCharsUtf8)));
}

std::string ReplaceChars(std::string_view stringToReplace, std::u16string_view charArray) {
    std::u16string kept;
    for (char16_t u : eng::Utf::ToUtf16(stringToReplace))
        if (!Contains(charArray, u)) kept.push_back(u);
    return eng::Utf::ToUtf8(kept);
}

std::string ReplaceChars(std::string_view stringToReplace, std::string_view stringArray) {
    return ReplaceChars(stringToReplace, std::u16string_view(eng::Utf::ToUtf16(stringArray)));
}

// Clamps the raw components, not angles, and does not normalise afterwards: (0, 0, 0, 1) with w
// selected and max 0.5 gives (0, 0, 0, 0.5), which no longer has length 1.
eng::Quat QuaterinonClamp(eng::Quat q, eng::Quat mask, float min, float max) {
    if (Selected(mask.x)) q.x = ClampOne(q.x, min, max);
    if (Selected(mask.y)) q.y = ClampOne(q.y, min, max);
    if (Selected(mask.z)) q.z = ClampOne(q.z, min, max);
    if (Selected(mask.w)) q.w = ClampOne(q.w, min, max);
    return q;
}

// An unselected component takes no draw, so the mask also decides how far the random sequence
// advances.
eng::Vec3 RandomizeVector(eng::Vec3 v, eng::Vec3 mask, float min, float max) {
    if (Selected(mask.x)) v.x = eng::Random::Range(min, max);
    if (Selected(mask.y)) v.y = eng::Random::Range(min, max);
    if (Selected(mask.z)) v.z = eng::Random::Range(min, max);
    return v;
}

eng::Vec3 VectorClamp(eng::Vec3 v, eng::Vec3 mask, float min, float max) {
    ClampVector(v, mask, min, max);
    return v;
}

eng::Vec2 VectorClamp(eng::Vec2 v, eng::Vec2 mask, float min, float max) {
    ClampVector(v, mask, min, max);
    return v;
}

eng::Vec2 VectorEqualClamp(eng::Vec2 v, eng::Vec2 mask, float min, float max) { return VectorClamp(v, mask, min, max); }

void ClampVector(eng::Vec3& v, eng::Vec3 mask, float min, float max) {
    if (Selected(mask.x)) v.x = ClampOne(v.x, min, max);
    if (Selected(mask.y)) v.y = ClampOne(v.y, min, max);
    if (Selected(mask.z)) v.z = ClampOne(v.z, min, max);
}

void ClampVector(eng::Vec2& v, eng::Vec2 mask, float min, float max) {
    if (Selected(mask.x)) v.x = ClampOne(v.x, min, max);
    if (Selected(mask.y)) v.y = ClampOne(v.y, min, max);
}

// Adds or subtracts at most one turn after fmod: 350 becomes -10, -190 becomes 170, and -180
// becomes 180 because the lower end is excluded. Infinity is returned as it is, since fmod would
// turn it into not-a-number.
float WrapAngle(float degrees) {
    if (!std::isfinite(degrees)) return degrees;
    float a = std::fmod(degrees, 360.0f);  // (-360, 360)
    if (a > 180.0f) a -= 360.0f;
    else if (a <= -180.0f) a += 360.0f;
    return a;
}

// Wrapping has to come before clamping: with [-30, 30], 350 wraps to -10 and stays there, while
// clamping it directly would give 30. An angle of 200 wraps to -160 and ends at -30.
eng::Vec3 ClampAngle(eng::Vec3 angles, eng::Vec3 mask, float min, float max) {
    if (Selected(mask.x)) angles.x = ClampOne(WrapAngle(angles.x), min, max);
    if (Selected(mask.y)) angles.y = ClampOne(WrapAngle(angles.y), min, max);
    if (Selected(mask.z)) angles.z = ClampOne(WrapAngle(angles.z), min, max);
    return angles;
}

eng::Vec3 Direction(eng::Vec3 a, eng::Vec3 b) { return a - b; }
eng::Vec2 Direction(eng::Vec2 a, eng::Vec2 b) { return a - b; }

eng::Vec3 NormalizedDirection(eng::Vec3 a, eng::Vec3 b) {
    const eng::Vec3 d = a - b;
    const float len = d.Length();
    // The threshold prevents a division by zero or by a tiny length when the points coincide. A
    // difference of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
    return len > 0.00001f ? d / len : eng::Vec3{};
}

eng::Vec2 NormalizedDirection(eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 d = a - b;
    const float len = d.Length();
    return len > 0.00001f ? d / len : eng::Vec2{};
}

// b is passed by value, so giving the same vector for both works and leaves zero.
void GetDirection(eng::Vec3& a, eng::Vec3 b) { a = a - b; }
void GetDirection(eng::Vec2& a, eng::Vec2 b) { a = a - b; }
void GetNormalizedDirection(eng::Vec3& a, eng::Vec3 b) { a = NormalizedDirection(a, b); }
void GetNormalizedDirection(eng::Vec2& a, eng::Vec2 b) { a = NormalizedDirection(a, b); }

bool VectorsEqualIgnoreY(eng::Vec3 a, eng::Vec3 b) { return a.x == b.x && a.z == b.z; }

// Compares per component, not by distance: with tolerance 1, vectors that differ by (1, 1, 1) are
// equal although they lie about 1.73 apart. A not-a-number component or a negative tolerance makes
// the result false.
bool VectorsEqual(eng::Vec3 a, eng::Vec3 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

bool VectorsEqual(eng::Vec2 a, eng::Vec2 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace ba::MorloExtensions
