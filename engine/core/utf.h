#pragma once
// The one set of rules for UTF-8 and UTF-16 text. Texts are UTF-8 strings;
// lengths that count the way the name rules and input fields were written
// count UTF-16 code units, so a character beyond U+FFFF (an emoji, say) is
// two units.
//
// Malformed UTF-8 never stops a decoder: it reads as U+FFFD, one for each
// maximal subpart of an ill-formed sequence (the practice Unicode recommends,
// and what browsers, ICU and Python do). A lead byte followed by fewer
// continuation bytes than it needs is one replacement; a byte that cannot
// start a sequence (a stray continuation byte, C0, C1, F5 to FF) is one each;
// an overlong form, an encoded surrogate or a value beyond U+10FFFF breaks at
// the first byte that makes it so ("\xED\xA0\x80" is three replacements).
// A lone surrogate in UTF-16 has no UTF-8 form and is written as U+FFFD.
//
// Cutting a text (a length limit, a full buffer) always falls between two
// decoded characters, never inside one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace eng::Utf {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codePoint = kReplacement;  // kReplacement when !valid
    std::uint8_t length = 1;            // bytes taken, 1 to 4
    bool valid = false;
};

// Decodes the character that starts at text[at] (at < text.size()).
Decoded Decode(std::string_view text, std::size_t at);

// UTF-16 units of one code point: 2 beyond U+FFFF, else 1.
constexpr std::size_t Utf16Units(char32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }

// Length of a UTF-8 text in UTF-16 code units.
std::size_t Utf16Length(std::string_view utf8);

// UTF-8 to UTF-16 code units (out is replaced).
void ToUtf16(std::string_view utf8, std::u16string& out);
std::u16string ToUtf16(std::string_view utf8);
// UTF-16 code units to UTF-8.
std::string ToUtf8(std::u16string_view units);

// Appends the UTF-8 form of a code point; a surrogate or a value beyond
// U+10FFFF is appended as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// The longest prefix of text, in bytes, of at most maxBytes that ends
// between two characters.
std::size_t FitBytes(std::string_view text, std::size_t maxBytes);
// Where the last character of text starts (0 for an empty text).
std::size_t LastCharacterStart(std::string_view text);

// The save file's "character": one UTF-16 unit as UTF-8 (1 to 3 bytes).
// EncodeUnit writes a lone surrogate as U+FFFD and returns the byte count.
std::size_t EncodeUnit(char16_t unit, std::uint8_t (&out)[3]);
// Decodes one character from the front of bytes; 0 when it is malformed,
// truncated, or beyond U+FFFF (a pair is not one unit).
std::size_t DecodeUnit(std::span<const std::uint8_t> bytes, char16_t& unit);

}  // namespace eng::Utf
