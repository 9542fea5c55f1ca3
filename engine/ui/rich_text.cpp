/*
 * Recognises label markup one tag at a time and turns colour values into floats. ReadTag judges a
 * single tag without knowing about nesting; ForEachRun calls it at each '<' and keeps the stack of
 * open styles. Colour and mark values go on to ParseColor, and a value it refuses makes the whole
 * tag plain text. StripTags runs through the same ForEachRun, so measured text and drawn runs
 * agree on what counts as markup.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <cstring>

namespace eng::RichText {
namespace {

// Limits the distance from '<' to '>', so a tag with both brackets may take 65 bytes.
constexpr std::size_t kMaxTagLength = 64;

struct Named {
    const char* name;
    Color color;
};
// The colour names label markup commonly uses.
constexpr Named kNamed[] = {
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.65f, 0.16f, 0.16f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
    {"maroon", {0.5f, 0, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},
    {"teal", {0, 0.5f, 0.5f, 1}},
    {"darkblue", {0, 0, 0.63f, 1}},
    {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
};

// Gives -1 for a non-digit, which ParseColor detects as a negative value.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The casts matter: std::tolower is undefined for negative values, which UTF-8 bytes become where
// char is signed.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Removes one matching pair of quotes. The size test keeps a lone quote from serving as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

// On failure out keeps its old value.
bool ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (value.empty()) return false;
    if (value[0] == '#') {
        std::string_view h = value.substr(1);
        int digits[8];
        // Checked before the loop, because digits has room for eight entries.
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
        for (std::size_t i = 0; i < h.size(); ++i)
            if ((digits[i] = Hex(h[i])) < 0) return false;
        // Alpha stays 1 when three or six digits give none.
        float ch[4] = {1, 1, 1, 1};
        if (h.size() <= 4) {
            // Multiplying by 17 repeats the digit: 8 becomes 136, the same as 88 in hex, so #f80
            // equals #ff8800.
            for (std::size_t i = 0; i < h.size(); ++i) ch[i] = static_cast<float>(digits[i] * 17) / 255.0f;
        } else {
            for (std::size_t i = 0; i < h.size() / 2; ++i)
                ch[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    for (const Named& n : kNamed)
        if (EqualsNoCase(value, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

// The length covers both brackets: "<color=#f00>" gives 12. After a 0 the tag may be partly
// filled, so callers must test the length first.
std::size_t ReadTag(std::string_view text, std::size_t pos, Tag& tag) {
    if (pos >= text.size() || text[pos] != '<') return 0;
    std::size_t end = text.find('>', pos + 1);
    if (end == std::string_view::npos || end - pos > kMaxTagLength) return 0;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    tag = Tag{};
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body, value;
    std::size_t eq = body.find('=');
    if (eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
    }
    if (EqualsNoCase(name, "b")) tag.kind = Tag::Bold;
    else if (EqualsNoCase(name, "i")) tag.kind = Tag::Italic;
    else if (EqualsNoCase(name, "color")) tag.kind = Tag::Color;
    else if (EqualsNoCase(name, "size")) tag.kind = Tag::Size;
    else if (EqualsNoCase(name, "mark")) tag.kind = Tag::Mark;
    else return 0;

    // A closing tag must carry no value: "</color=red>" stays plain text.
    if (tag.closing) return eq == std::string_view::npos ? end - pos + 1 : 0;
    if (tag.kind == Tag::Bold || tag.kind == Tag::Italic) return eq == std::string_view::npos ? end - pos + 1 : 0;
    if (eq == std::string_view::npos) return 0;
    if (tag.kind == Tag::Color || tag.kind == Tag::Mark) return ParseColor(value, tag.color) ? end - pos + 1 : 0;
    // Size: a whole number of points in [1, 1000].
    value = Unquote(value);
    // Four characters are enough for 1000 and keep n from overflowing.
    if (value.empty() || value.size() > 4) return 0;
    int n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 1000) return 0;
    tag.size = n;
    return end - pos + 1;
}

// Counting goes on when out is null or full, so a null call finds the size needed. With capacity
// 4, "<b>abc</b>def" writes "abcd" and returns 6. No terminating zero is added.
std::size_t StripTags(std::string_view text, char* out, std::size_t capacity) {
    std::size_t written = 0;
    ForEachRun(text, TextStyle{}, [&](std::string_view run, const TextStyle&) {
        if (out && written < capacity) {
            std::size_t n = std::min(run.size(), capacity - written);
            std::memcpy(out + written, run.data(), n);
        }
        written += run.size();
    });
    return written;
}

}  // namespace eng::RichText
