/*
 * Appends fixed-width and length-prefixed encodings to the caller's buffer, least significant byte
 * first; reals are written as their bit patterns.
 */
#include "engine/io/binary_writer.h"

#include <bit>

#include "engine/core/utf.h"

namespace eng {

void BinaryWriter::WriteSingle(float v) { WriteLE(std::bit_cast<std::uint32_t>(v), 4); }

void BinaryWriter::WriteDouble(double v) { WriteLE(std::bit_cast<std::uint64_t>(v), 8); }

void BinaryWriter::Write7BitLength(std::uint32_t length) {
    // Seven bits per byte, low group first, the top bit marking that more follow: 300 becomes AC
    // 02, and 0 still takes one byte.
    while (length >= 0x80) {
        out_.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(length));
}

void BinaryWriter::WriteString(std::string_view utf8) {
    Write7BitLength(static_cast<std::uint32_t>(utf8.size()));
    out_.insert(out_.end(), utf8.begin(), utf8.end());
}

void BinaryWriter::WriteChar(char16_t unit) {
    std::uint8_t bytes[3];
    std::size_t n = Utf::EncodeUnit(unit, bytes);
    out_.insert(out_.end(), bytes, bytes + n);
}

void BinaryWriter::WriteDecimal(const Decimal& d) {
    WriteUInt32(d.lo);
    WriteUInt32(d.mid);
    WriteUInt32(d.hi);
    WriteUInt32(d.flags);
}

}  // namespace eng
