/*
 * Measures the size and nesting of raw JSON text before parsing, and renders parsed values as
 * short excerpts for messages. Neither path recurses: Problem needs just a depth counter, and
 * Write keeps its open containers in a vector, so deep nesting costs heap rather than call stack.
 */
#include "engine/core/json_limits.h"

#include <vector>

#include <nlohmann/json.hpp>

namespace eng::JsonLimits {

std::string Problem(std::string_view text, std::size_t maxDepth, std::size_t maxBytes) {
    if (text.size() > maxBytes)
        return "is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
    std::size_t depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            // A backslash covers exactly one following byte: in "\\" the second backslash is used
            // up, so the quote after it does close the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return "nests deeper than " + std::to_string(maxDepth) + " levels at line " + std::to_string(line) +
                       ", column " + std::to_string(column);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closer with nothing open is skipped, since the unsigned depth would wrap. Bracket
            // kinds are not matched.
            --depth;
        }
    }
    return {};
}

namespace {

// Writes v into out until out holds more than `room` characters; containers
// are walked with an explicit stack of (container, next index).
void Write(const nlohmann::json& root, std::string& out, std::size_t room) {
    struct Open {
        const nlohmann::json* value;
        nlohmann::json::const_iterator next;
        bool first;
    };
    std::vector<Open> stack;
    auto put = [&](const nlohmann::json& v) {
        if (v.is_array() || v.is_object()) {
            out += v.is_array() ? '[' : '{';
            stack.push_back({&v, v.cbegin(), true});
        } else {
            out += v.dump();
        }
    };
    put(root);
    // Still runs when out is exactly room long: a longer out is how Excerpt knows that something
    // was cut.
    while (!stack.empty() && out.size() <= room) {
        Open& top = stack.back();
        if (top.next == top.value->cend()) {
            out += top.value->is_array() ? ']' : '}';
            stack.pop_back();
            continue;
        }
        if (!top.first) out += ',';
        top.first = false;
        // Advance before put, which may grow the stack and leave top dangling.
        const auto it = top.next++;
        if (top.value->is_object()) out += nlohmann::json(it.key()).dump() + ':';
        put(*it);
    }
}

}  // namespace

std::string Excerpt(const nlohmann::json& v, std::size_t limit) {
    std::string out;
    Write(v, out, limit);
    // With limit 40, an out of 41 characters becomes its first 37 plus the dots, 40 in all.
    if (out.size() > limit) out = out.substr(0, limit > 3 ? limit - 3 : 0) + "...";
    return out;
}

}  // namespace eng::JsonLimits
