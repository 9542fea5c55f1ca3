#pragma once
// Little-endian reader of the save file's primitive encodings over bytes the
// caller keeps alive. Reading past the end or a malformed encoding throws
// BinaryReadError; the reader never reads outside its span.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/io/decimal.h"

namespace eng {

class BinaryReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t ReadUInt8();
    bool ReadBool() { return ReadUInt8() != 0; }
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadLE(2)); }
    std::uint16_t ReadUInt16() { return static_cast<std::uint16_t>(ReadLE(2)); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadLE(4)); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadLE(4)); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLE(8)); }
    std::uint64_t ReadUInt64() { return ReadLE(8); }
    float ReadSingle();
    double ReadDouble();
    // The prefix's bytes as they are (no UTF-8 validation; keys compare by byte).
    std::string ReadString();
    void ReadString(std::string& out);
    char16_t ReadChar();
    // Rejects a flags word with a scale over 28 or stray bits.
    Decimal ReadDecimal();
    std::uint32_t Read7BitLength();

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    std::uint64_t ReadLE(int bytes);
    void Need(std::size_t n) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace eng
