/*
 * Converts between one UTF-16 unit and its UTF-8 bytes, without state. Results fit three bytes,
 * since a unit ends at U+FFFF.
 */
#include "engine/io/utf8.h"

namespace eng::Utf8 {

std::size_t EncodeUnit(char16_t unit, std::uint8_t (&out)[3]) {
    std::uint32_t c = unit;
    // Each half of a pair is replaced by itself, so a pair becomes two U+FFFD, six bytes.
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x80) {
        out[0] = static_cast<std::uint8_t>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
        out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
        return 2;
    }
    // U+20AC gives E2 82 AC: the top 4 bits, then 6 and 6.
    out[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
    out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 3;
}

std::size_t DecodeUnit(std::span<const std::uint8_t> bytes, char16_t& unit) {
    if (bytes.empty()) return 0;
    const std::uint32_t b0 = bytes[0];
    // Checks the length before reading, so truncated input is refused.
    auto cont = [&](std::size_t i) { return i < bytes.size() && (bytes[i] & 0xC0) == 0x80; };
    if (b0 < 0x80) {
        unit = static_cast<char16_t>(b0);
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        if (!cont(1)) return 0;
        std::uint32_t c = ((b0 & 0x1F) << 6) | (bytes[1] & 0x3Fu);
        // C1 81 would decode to 0x41, which has a one-byte form.
        if (c < 0x80) return 0;
        unit = static_cast<char16_t>(c);
        return 2;
    }
    if ((b0 & 0xF0) == 0xE0) {
        if (!cont(1) || !cont(2)) return 0;
        std::uint32_t c = ((b0 & 0x0F) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu);
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return 0;
        unit = static_cast<char16_t>(c);
        return 3;
    }
    // Reached by a stray continuation byte or a lead byte from F0 up; unit stays unchanged.
    return 0;
}

}  // namespace eng::Utf8
