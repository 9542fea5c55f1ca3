#pragma once
// The checks every command's option values go through, one of each kind, so
// that "12abc" is refused alike everywhere. Each is a CLI11 validator: it
// answers with the problem, or nothing when the text is good.
#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

namespace app {

// Digits only (no sign, no fraction, no exponent), from lo to hi.
CLI::Validator WholeNumber(std::uint64_t lo, std::uint64_t hi);
// A finite decimal number above lo (or from lo, when loIncluded) up to hi.
CLI::Validator Number(double lo, double hi, bool loIncluded);
// One of the words in the list, separated by '|' ("bot|idle").
CLI::Validator OneOf(const std::string& words);
// "WxH" in pixels, from 90x160 to 8192x8192.
CLI::Validator ScreenSize();
// A file name that ends in ".png", in any case.
CLI::Validator PngFile();
// Not empty.
CLI::Validator NotEmpty();
// The name of an arena the game knows (ba::ArenaNames(): "standard" and the
// stress arenas of the assets).
CLI::Validator ArenaName();

// Reads "WxH"; false when the text is not one ScreenSize accepts.
bool ParseScreenSize(const std::string& text, int& width, int& height);

}  // namespace app
