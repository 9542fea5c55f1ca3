/*
 * Converts text between UTF-8 and UTF-16, and measures and cuts it at character boundaries. Decode
 * is the one reader of UTF-8: the functions that take UTF-8 text step through it by the length
 * Decode returns, so they agree on where characters begin even in malformed text. EncodeTo is the
 * matching writer, shared by AppendUtf8 and EncodeUnit. No state is kept between calls.
 */
#include "engine/core/utf.h"

namespace eng::Utf {
namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Hands the UTF-8 bytes of cp to put, one by one.
template <class Put>
void EncodeTo(char32_t cp, Put put) {
    // Replaced before the length is chosen, so a bad value takes the three-byte branch as U+FFFD.
    if (IsSurrogate(cp) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC, for example, gives E2 (top 4 bits), 82 (middle 6) and AC (low 6).
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

}  // namespace

Decoded Decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return {b0, 1, true};
    // Table 3-7 of the Unicode standard: how many continuation bytes follow,
    // and the range the first of them must lie in (which rules out overlong
    // forms, surrogates and values beyond U+10FFFF).
    int need = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0Fu;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07u;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    for (int k = 1; k <= need; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // The text ends inside the sequence: the k bytes read so far count as one bad character.
        if (at + i >= text.size()) return {kReplacement, static_cast<std::uint8_t>(k), false};
        const unsigned char b = byte(i);
        const unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
        // The byte that breaks the sequence is not consumed, so the next Decode starts at it: E2
        // 82 41 gives a replacement of length 2, then 'A'.
        if (b < lo || b > hi) return {kReplacement, static_cast<std::uint8_t>(k), false};
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return {cp, static_cast<std::uint8_t>(need + 1), true};
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    // The loop has no step of its own; it ends because Decode takes at least one byte, even from
    // malformed text.
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = Decode(utf8, i);
        n += Utf16Units(d.codePoint);
        i += d.length;
    }
    return n;
}

void ToUtf16(std::string_view utf8, std::u16string& out) {
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const Decoded d = Decode(utf8, i);
        i += d.length;
        if (d.codePoint > 0xFFFF) {
            // U+1F600 leaves 0xF600 here: the upper ten bits give D83D, the lower ten DE00.
            const char32_t c = d.codePoint - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(d.codePoint));
        }
    }
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    ToUtf16(utf8, out);
    return out;
}

std::string ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // The bounds check must come before the reads of units[i + 1]; a high surrogate in last
        // place falls through to the else branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else {
            AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD there
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    EncodeTo(cp, [&](unsigned b) { out.push_back(static_cast<char>(b)); });
}

std::size_t FitBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t next = i + Decode(text, i).length;
        // With maxBytes 3, "a" followed by a three-byte character is cut to 1, since the next
        // boundary would be 4.
        if (next > maxBytes) break;
        i = next;
    }
    return i;
}

std::size_t LastCharacterStart(std::string_view text) {
    std::size_t last = 0;
    // Walks from the front rather than back over continuation bytes, so malformed text splits just
    // as it does in Decode; the cost grows with the text.
    for (std::size_t i = 0; i < text.size(); i += Decode(text, i).length) last = i;
    return last;
}

std::size_t EncodeUnit(char16_t unit, std::uint8_t (&out)[3]) {
    std::size_t n = 0;
    // A 16-bit unit cannot pass U+FFFF, so at most three bytes reach out.
    EncodeTo(unit, [&](unsigned b) { out[n++] = static_cast<std::uint8_t>(b); });
    return n;
}

std::size_t DecodeUnit(std::span<const std::uint8_t> bytes, char16_t& unit) {
    if (bytes.empty()) return 0;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const Decoded d = Decode(text, 0);
    // valid has to be tested, not the code point: a properly encoded U+FFFD is accepted. On
    // failure unit is left untouched.
    if (!d.valid || d.codePoint > 0xFFFF) return 0;
    unit = static_cast<char16_t>(d.codePoint);
    return d.length;
}

}  // namespace eng::Utf
