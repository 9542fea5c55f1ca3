/*
 * Decodes little-endian primitives from a byte span, moving pos_ forward as it goes. Reads check
 * the remaining length before touching bytes and throw when data is short or malformed; a
 * composite read that throws may already have consumed its first parts.
 */
#include "engine/io/binary_reader.h"

#include <bit>

#include "engine/core/utf.h"

namespace eng {

// Compares with what is left instead of adding n to pos_, so a huge n cannot wrap around.
void BinaryReader::Need(std::size_t n) const {
    if (n > Remaining()) throw BinaryReadError("unexpected end of data");
}

std::uint8_t BinaryReader::ReadUInt8() {
    Need(1);
    return bytes_[pos_++];
}

std::uint64_t BinaryReader::ReadLE(int bytes) {
    Need(static_cast<std::size_t>(bytes));
    std::uint64_t v = 0;
    // The first byte is the lowest: 34 12 gives 0x1234.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(bytes_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
    pos_ += static_cast<std::size_t>(bytes);
    return v;
}

float BinaryReader::ReadSingle() { return std::bit_cast<float>(static_cast<std::uint32_t>(ReadLE(4))); }

double BinaryReader::ReadDouble() { return std::bit_cast<double>(ReadLE(8)); }

std::uint32_t BinaryReader::Read7BitLength() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        std::uint8_t b = ReadUInt8();
        // The fifth byte has room for only four bits (28 + 4 = 32); a higher bit or a continuation
        // flag is rejected.
        if (shift == 28 && (b & 0xF0) != 0) throw BinaryReadError("bad 7-bit encoded length");
        // AC 02 gives 0x2C + (2 << 7) = 300.
        value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            if (value > 0x7FFFFFFFu) throw BinaryReadError("negative string length");
            return value;
        }
    }
    throw BinaryReadError("bad 7-bit encoded length");
}

void BinaryReader::ReadString(std::string& out) {
    std::uint32_t n = Read7BitLength();
    // Checked before the copy, so a false length cannot cause a huge allocation.
    Need(n);
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
}

std::string BinaryReader::ReadString() {
    std::string s;
    ReadString(s);
    return s;
}

char16_t BinaryReader::ReadChar() {
    char16_t unit = 0;
    std::size_t used = Utf::DecodeUnit(bytes_.subspan(pos_), unit);
    // Zero means no unit was decoded; AtEnd tells missing data from bad bytes.
    if (used == 0) {
        if (AtEnd()) throw BinaryReadError("unexpected end of data");
        throw BinaryReadError("malformed character");
    }
    pos_ += used;
    return unit;
}

Decimal BinaryReader::ReadDecimal() {
    Decimal d;
    d.lo = ReadUInt32();
    d.mid = ReadUInt32();
    d.hi = ReadUInt32();
    d.flags = ReadUInt32();
    if (!d.Valid()) throw BinaryReadError("invalid decimal flags");
    return d;
}

}  // namespace eng
