/*
 * Turns option text into numbers: ParseSize splits at the first x and gives each half to
 * ParseNumber.
 */
#include "app/arg_parse.h"

#include <cmath>
#include <stdexcept>

namespace app {

bool ParseNumber(const std::string& text, double& value) {
    try {
        std::size_t used = 0;
        value = std::stod(text, &used);
        // used stops at the first unread character, so 12abc gives 2 of 5 and fails.
        return used == text.size() && std::isfinite(value);
    } catch (const std::exception&) {
        return false;
    }
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    double w = 0, h = 0;
    if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h))
        return false;
    if (w != std::floor(w) || h != std::floor(h) || w < 90 || h < 160 || w > 8192 || h > 8192) return false;
    // Written only on success, after both halves passed.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace app
