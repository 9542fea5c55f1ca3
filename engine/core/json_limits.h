#pragma once
// Bounds on JSON that comes from outside the program (assets, tuning folders,
// save JSON, the simulated services' files). The library's parser keeps its
// own stack, but copying, comparing or writing a parsed value recurses once
// per level, so a file of a few hundred kilobytes of brackets would overrun
// the thread's stack wherever such a value is touched. Every reader of such
// text checks it here before parsing; nothing deeper or larger is parsed.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng::JsonLimits {

// Levels of arrays and objects: the deepest file the game ships nests 6.
inline constexpr std::size_t kMaxDepth = 64;
// Bytes of one JSON text (the save file's own limit).
inline constexpr std::size_t kMaxBytes = 16u << 20;

// Empty when text nests at most maxDepth levels and holds at most maxBytes;
// otherwise what is wrong and where ("nests deeper than 64 levels at line 1,
// column 65"). One linear pass over the bytes, brackets inside strings are
// skipped; it does not check that the text is valid JSON.
std::string Problem(std::string_view text, std::size_t maxDepth = kMaxDepth, std::size_t maxBytes = kMaxBytes);

// Up to `limit` characters of v written as JSON, followed by "..." when it
// was cut short; never writes more of v than it shows and needs no recursion,
// so it serves for messages about values of any depth.
std::string Excerpt(const nlohmann::json& v, std::size_t limit = 40);

}  // namespace eng::JsonLimits
