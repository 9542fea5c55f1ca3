#pragma once
// Reals as text that reads back as exactly the same value: the shortest
// decimal form ("0.1", "3.4028235e+38", "1e-45", "-0.0") and its reader.
// Every float and double that the program writes as text and reads back goes
// through these two, so a platform whose library lacks floating-point
// to_chars/from_chars needs its fallback in this one place.
#include <string>
#include <string_view>

namespace eng::RealText {

// Appends the shortest text of v that parses back to v; a whole number
// keeps a ".0" so that it reads as a real ("1.0", "-0.0"). Infinities and
// NaN are written as "inf", "-inf" and "nan", which Parse does not accept.
void Append(std::string& out, float v);
void Append(std::string& out, double v);
std::string Format(float v);
std::string Format(double v);

// The value nearest to a decimal number in plain or exponent form ("-12.5",
// "3.4028235e+38"), rounded once, straight from the text. False when the text
// is not such a number or lies beyond the type's finite range (a value that
// rounds to zero reads as a zero of its sign).
bool Parse(std::string_view text, float& out);
bool Parse(std::string_view text, double& out);

// v with exactly `digits` decimals, rounded ("12.5" for 12.48 and 1; "0.0",
// never "-0.0"), for tables and messages that people read; not for reading back.
std::string Fixed(double v, int digits);

}  // namespace eng::RealText
