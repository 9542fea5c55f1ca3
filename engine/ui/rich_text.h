#pragma once
// Rich-text markup kept in label strings: <color=#rrggbb>, <color=#rrggbbaa>,
// <color=name> (red, green, blue, white, black, yellow, cyan, magenta, grey,
// gray, orange, purple, brown, lime, silver, maroon, navy, olive, teal,
// darkblue, lightblue, aqua, fuchsia), <b>, <i>, <size=N>, <mark=COLOUR> (a
// highlight drawn behind the text, e.g. a search match), each closed by its
// </tag>. A tag that does not parse, or a closing tag that does not match the
// innermost open one, is shown as plain text, as text editors expect.
//
// ForEachRun splits a string into runs of one style without allocating:
//     eng::RichText::ForEachRun(text, base, [&](std::string_view s, const eng::TextStyle& st) {...});
#include <string_view>

#include "engine/core/math.h"

namespace eng {

struct TextStyle {
    Color color = Color::White();
    int size = 14;
    bool bold = false;
    bool italic = false;
    Color mark{0, 0, 0, 0};  // highlight behind the text; none while its alpha is 0
    bool operator==(const TextStyle&) const = default;
};

namespace RichText {

inline constexpr int kMaxDepth = 16;  // deeper nesting is shown as plain text

// Parses "#rrggbb", "#rrggbbaa", "#rgb" or a colour name; false when it does not parse.
bool ParseColor(std::string_view value, Color& out);

// Calls fn(std::string_view run, const TextStyle& style) for each non-empty
// run of text in order, tags removed. When rich is false the whole text is one run.
template <class F>
void ForEachRun(std::string_view text, const TextStyle& base, F&& fn, bool rich = true);

// The text with the tags removed, written into out (at most capacity bytes);
// returns the full length needed.
std::size_t StripTags(std::string_view text, char* out, std::size_t capacity);

// Internal: reads a tag at text[pos] ('<'); returns its length, or 0 when it is no valid tag.
struct Tag {
    enum Kind { None, Color, Bold, Italic, Size, Mark } kind = None;
    bool closing = false;
    eng::Color color{};
    int size = 0;
};
std::size_t ReadTag(std::string_view text, std::size_t pos, Tag& tag);

}  // namespace RichText

template <class F>
void RichText::ForEachRun(std::string_view text, const TextStyle& base, F&& fn, bool rich) {
    if (!rich) {
        if (!text.empty()) fn(text, base);
        return;
    }
    TextStyle stack[kMaxDepth + 1];
    Tag::Kind kinds[kMaxDepth + 1];
    int depth = 0;
    stack[0] = base;
    kinds[0] = Tag::None;
    std::size_t runStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        Tag tag;
        std::size_t len = ReadTag(text, i, tag);
        bool apply = false;
        if (len > 0) {
            if (tag.closing) apply = depth > 0 && kinds[depth] == tag.kind;
            else apply = depth < kMaxDepth;
        }
        if (!apply) {
            ++i;
            continue;
        }
        if (i > runStart) fn(text.substr(runStart, i - runStart), stack[depth]);
        if (tag.closing) {
            --depth;
        } else {
            TextStyle s = stack[depth];
            switch (tag.kind) {
                case Tag::Color: s.color = tag.color; break;
                case Tag::Bold: s.bold = true; break;
                case Tag::Italic: s.italic = true; break;
                case Tag::Size: s.size = tag.size; break;
                case Tag::Mark: s.mark = tag.color; break;
                case Tag::None: break;
            }
            ++depth;
            stack[depth] = s;
            kinds[depth] = tag.kind;
        }
        i += len;
        runStart = i;
    }
    if (runStart < text.size()) fn(text.substr(runStart), stack[depth]);
}

}  // namespace eng
