#pragma once
// Little-endian writer of the save file's primitive encodings, appending to a
// byte buffer the caller owns (cleared by the caller; its capacity is reused).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/io/decimal.h"

namespace eng {

class BinaryWriter {
public:
    explicit BinaryWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void WriteUInt8(std::uint8_t v) { out_.push_back(v); }
    void WriteBool(bool v) { out_.push_back(v ? 1 : 0); }
    void WriteInt16(std::int16_t v) { WriteLE(static_cast<std::uint16_t>(v), 2); }
    void WriteUInt16(std::uint16_t v) { WriteLE(v, 2); }
    void WriteInt32(std::int32_t v) { WriteLE(static_cast<std::uint32_t>(v), 4); }
    void WriteUInt32(std::uint32_t v) { WriteLE(v, 4); }
    void WriteInt64(std::int64_t v) { WriteLE(static_cast<std::uint64_t>(v), 8); }
    void WriteUInt64(std::uint64_t v) { WriteLE(v, 8); }
    void WriteSingle(float v);
    void WriteDouble(double v);
    // 7-bit length prefix (byte count of the UTF-8 text), then the bytes.
    void WriteString(std::string_view utf8);
    // One UTF-16 unit as its UTF-8 bytes (1 to 3).
    void WriteChar(char16_t unit);
    // 16 bytes: lo, mid, hi, flags.
    void WriteDecimal(const Decimal& d);
    void Write7BitLength(std::uint32_t length);

    std::vector<std::uint8_t>& buffer() { return out_; }

private:
    void WriteLE(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& out_;
};

}  // namespace eng
