#pragma once
// Values of command-line options, checked whole: "12abc" is not a number.
#include <string>

namespace app {

// A finite decimal number.
bool ParseNumber(const std::string& text, double& value);
// "WxH" in pixels, from 90x160 to 8192x8192.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace app
