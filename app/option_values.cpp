/*
 * Makes the CLI11 validators that refuse a bad option value with a message, an empty string
 * meaning it is good. Limits and word lists are captured by value, since a validator outlives the
 * call that made it. Ranges and screen sizes are checked by calling their Parse functions, so the
 * check and the reading follow the same rules. The empty description given to each validator keeps
 * CLI11 from appending anything to the value's name in the help.
 */
#include "app/option_values.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/engine.h"
#include "src/console/console_text.h"
#include "src/scenes/arena_catalog.h"

namespace app {
namespace {

bool ReadWhole(const std::string& text, std::uint64_t& value) {
    // The digit test refuses signs and spaces; from_chars then catches overflow, so
    // 18446744073709551616 is refused rather than wrapped. Leading zeros pass: 007 reads as 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ReadNumber(const std::string& text, double& value) {
    // from_chars takes no leading '+' and no spaces, as a number on a command line has none.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses 12abc, where from_chars stops after 12, and isfinite refuses inf and
    // nan, which from_chars accepts. An exponent such as 1e3 is allowed.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The short form of a number for messages: 600 rather than 600.000000.
std::string Short(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

CLI::Validator WholeNumber(std::uint64_t lo, std::uint64_t hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            std::uint64_t v = 0;
            if (!ReadWhole(text, v) || v < lo || v > hi)
                return "wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                       Quoted(text);
            return {};
        },
        "");
}

CLI::Validator Number(double lo, double hi, bool loIncluded) {
    return CLI::Validator(
        [lo, hi, loIncluded](std::string& text) -> std::string {
            double v = 0;
            // The upper limit is always included: from 0 to 5 without loIncluded, 0 is refused and
            // 5 passes.
            if (!ReadNumber(text, v) || (loIncluded ? v < lo : v <= lo) || v > hi)
                return std::string("wants a number ") + (loIncluded ? "from " : "above ") + Short(lo) + " up to " +
                       Short(hi) + ", not " + Quoted(text);
            return {};
        },
        "");
}

CLI::Validator OneOf(const std::string& words) {
    return CLI::Validator(
        [words](std::string& text) -> std::string {
            std::istringstream list(words);
            // Whole words are compared, case included: for "bot|idle", bot passes while bo and Bot
            // are refused.
            for (std::string w; std::getline(list, w, '|');)
                if (w == text) return {};
            return "wants one of " + words + ", not " + Quoted(text);
        },
        "");
}

CLI::Validator ListOf(const std::string& words) {
    return CLI::Validator(
        [words](std::string& text) -> std::string {
            const std::vector<std::string> given = SplitList(text);
            if (given.empty()) return "wants one or more of " + words + ", separated by commas";
            const CLI::Validator one = OneOf(words);
            for (std::size_t i = 0; i < given.size(); ++i) {
                std::string word = given[i];
                // Caught before OneOf sees it, so that the message speaks of the commas.
                if (word.empty()) return "wants words separated by single commas, not " + Quoted(text);
                if (std::string problem = one(word); !problem.empty()) return problem;
                for (std::size_t j = 0; j < i; ++j)
                    if (given[j] == word) return "names " + Quoted(word) + " twice";
            }
            return {};
        },
        "");
}

std::vector<std::string> SplitList(const std::string& text) {
    if (text.empty()) return {};  // no word at all, not one empty word
    return ba::SplitKeepEmpty(text, ',');
}

// A alone counts as A-A: 5 gives 5 and 5. A missing side, as in 3- or -3, leaves an empty piece
// that ReadWhole refuses, and 1-2-3 fails because its second piece is 2-3. first and last are
// written on success alone. lo must not be negative, since the cast below would turn it into a
// huge limit.
bool ParseWholeRange(const std::string& text, int lo, int hi, int& first, int& last) {
    const auto dash = text.find('-');
    std::uint64_t a = 0, b = 0;
    if (!ReadWhole(text.substr(0, dash), a)) return false;
    b = a;
    if (dash != std::string::npos && !ReadWhole(text.substr(dash + 1), b)) return false;
    // Compared at 64 bits before narrowing, so a number too big for int is refused and not cut
    // down.
    if (a < static_cast<std::uint64_t>(lo) || b > static_cast<std::uint64_t>(hi) || a > b) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

CLI::Validator WholeRange(int lo, int hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            int a = 0, b = 0;
            if (!ParseWholeRange(text, lo, hi, a, b))
                return "wants A-B (or A alone) with " + std::to_string(lo) + " <= A <= B <= " + std::to_string(hi) +
                       ", not " + Quoted(text);
            return {};
        },
        "");
}

bool ParseScreenSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    std::uint64_t w = 0, h = 0;
    // The separator is a lower-case x, and a second one is refused as part of the height.
    if (x == std::string::npos || !ReadWhole(text.substr(0, x), w) || !ReadWhole(text.substr(x + 1), h)) return false;
    if (w < 90 || h < 160 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

CLI::Validator ScreenSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int w = 0, h = 0;
            if (!ParseScreenSize(text, w, h))
                return "wants WxH in pixels, from 90x160 to 8192x8192, not " + Quoted(text);
            return {};
        },
        "");
}

CLI::Validator PngFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The length test keeps size() - 4 from wrapping below zero, where substr would throw.
            std::string ending = text.size() >= 4 ? text.substr(text.size() - 4) : std::string();
            // A plain char can be negative, which tolower does not allow for values other than
            // EOF, hence the cast.
            for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ending != ".png")
                return "wants a file name ending in .png (pictures are written as PNG), not " + Quoted(text);
            return {};
        },
        "");
}

CLI::Validator ArenaName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The assets are found through an engine; parsing comes before any.
            std::optional<eng::Engine> scratch;
            // An engine that is already current is used as it is; otherwise the scratch one lasts
            // until the check has returned.
            if (!eng::Engine::HasCurrent()) scratch.emplace();
            std::string problem;  // CLI11 takes empty for a valid value
            ba::CheckArenaName(text, problem);
            return problem;
        },
        "");
}

CLI::Validator NotEmpty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "wants a value" : ""; }, "");
}

}  // namespace app
