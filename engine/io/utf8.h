#pragma once
// UTF-8 forms of single UTF-16 units, as the save file stores characters.
#include <cstddef>
#include <cstdint>
#include <span>

namespace eng::Utf8 {

// Writes the UTF-8 form of one UTF-16 unit (1 to 3 bytes) into out and
// returns the byte count. A lone surrogate has no UTF-8 form and is written
// as U+FFFD, as standard encoders do.
std::size_t EncodeUnit(char16_t unit, std::uint8_t (&out)[3]);
// Decodes one character of at most 3 bytes from the front of bytes. Returns
// the bytes used, or 0 when the sequence is malformed, truncated, overlong,
// a surrogate, or needs 4 bytes (a pair, which is not one unit).
std::size_t DecodeUnit(std::span<const std::uint8_t> bytes, char16_t& unit);

}  // namespace eng::Utf8
