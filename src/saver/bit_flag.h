#pragma once
// BitFlag8 .. BitFlag64: W yes/no flags packed into one unsigned integer;
// flag i is the bit of value 2^i. Every bit index is clamped into 0..W-1, so
// an out-of-range index acts on the lowest or the highest flag and never
// fails. Plain values: copying is the only way to share them.
//
// Note that flag == bit and flag != bit test one flag of the left operand;
// there is no comparison of two flag sets.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace ba {

template <std::unsigned_integral T>
class BitFlag {
public:
    static constexpr int W = static_cast<int>(sizeof(T) * 8);

    constexpr BitFlag() = default;
    constexpr explicit BitFlag(T raw) : flagsBytes(raw) {}
    // Sets flag i for each true element; more than W elements log an error and
    // leave every flag clear.
    explicit BitFlag(std::span<const bool> bitArray) {
        Fill(bitArray.size(), [&](std::size_t i) { return bitArray[i]; });
    }
    explicit BitFlag(const std::vector<bool>& bitArray) {
        Fill(bitArray.size(), [&](std::size_t i) { return bool(bitArray[i]); });
    }

    constexpr T SetBit(int bit) { return flagsBytes = static_cast<T>(flagsBytes | Mask(bit)); }
    constexpr T ResetBit(int bit) { return flagsBytes = static_cast<T>(flagsBytes & ~Mask(bit)); }
    constexpr bool CheckBit(int bit) const { return (flagsBytes & Mask(bit)) != 0; }

    constexpr void SetAllBits() requires(W == 8) { flagsBytes = 0xFF; }
    constexpr void ResetAllBits() requires(W == 8) { flagsBytes = 0; }

    constexpr T GetByte() const requires(W == 8) { return flagsBytes; }
    constexpr T GetShort() const requires(W == 16) { return flagsBytes; }
    constexpr T GetInt() const requires(W == 32) { return flagsBytes; }
    constexpr T GetLong() const requires(W == 64) { return flagsBytes; }
    constexpr T Raw() const { return flagsBytes; }

    // Exactly W elements; element i is flag i.
    std::vector<bool> GetBitArray() const {
        std::vector<bool> out(W);
        for (int i = 0; i < W; ++i) out[static_cast<std::size_t>(i)] = CheckBit(i);
        return out;
    }

    // 8 flags: "(f0, f1, ..., f7)"; wider: "{ (..) (..) }", one group per byte,
    // flag 0 first.
    std::string ToString() const {
        std::string s;
        if constexpr (W == 8) {
            AppendGroup(s, 0);
        } else {
            s = "{ ";
            for (int k = 0; k < W / 8; ++k) {
                AppendGroup(s, k);
                s += ' ';
            }
            s += '}';
        }
        return s;
    }

    friend constexpr BitFlag operator+(BitFlag flag, int bit) {
        flag.SetBit(bit);
        return flag;
    }
    friend constexpr BitFlag operator-(BitFlag flag, int bit) {
        flag.ResetBit(bit);
        return flag;
    }
    friend constexpr bool operator==(BitFlag flag, int bit) { return flag.CheckBit(bit); }
    friend constexpr bool operator!=(BitFlag flag, int bit) { return !flag.CheckBit(bit); }

    T flagsBytes = 0;

private:
    static constexpr int Clamp(int bit) { return bit < 0 ? 0 : (bit >= W ? W - 1 : bit); }
    static constexpr T Mask(int bit) { return static_cast<T>(T{1} << Clamp(bit)); }

    template <class Get>
    void Fill(std::size_t n, Get get) {
        if (n > static_cast<std::size_t>(W)) {
            eng::Log::Error("Tried to initialize an " + std::to_string(W) + " bit BitFlag with a wider bool array");
            return;
        }
        for (std::size_t i = 0; i < n; ++i)
            if (get(i)) SetBit(static_cast<int>(i));
    }
    void AppendGroup(std::string& s, int k) const {
        s += '(';
        for (int i = 0; i < 8; ++i) {
            s += CheckBit(8 * k + i) ? '1' : '0';
            s += i < 7 ? ", " : ")";
        }
    }
};

using BitFlag8 = BitFlag<std::uint8_t>;
using BitFlag16 = BitFlag<std::uint16_t>;
using BitFlag32 = BitFlag<std::uint32_t>;
using BitFlag64 = BitFlag<std::uint64_t>;

}  // namespace ba
