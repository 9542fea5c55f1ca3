#pragma once
// Texts of the toolkit are UTF-8 strings, but their lengths and character
// sets count UTF-16 code units, the way the name rules were written: a
// character outside the Basic Multilingual Plane (an emoji, say) is two units.
//
// Malformed UTF-8 (stray continuation bytes, overlong forms, encoded
// surrogates, truncated sequences) decodes as U+FFFD, one unit per bad byte
// sequence, so every input has a defined length.
#include <cstddef>
#include <string>
#include <string_view>

namespace ba::Utf16 {

// Number of UTF-16 code units of a UTF-8 text.
std::size_t Length(std::string_view utf8);

// UTF-8 to UTF-16 code units.
std::u16string FromUtf8(std::string_view utf8);
void FromUtf8(std::string_view utf8, std::u16string& out);

// UTF-16 code units to UTF-8; a lone surrogate (one half of a pair left on
// its own) becomes U+FFFD, since UTF-8 cannot carry it.
std::string ToUtf8(std::u16string_view units);

}  // namespace ba::Utf16
