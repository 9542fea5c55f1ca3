/*
 * Runs the joypad demo for a number of frames and compares the text it prints for chosen frames
 * with the expected stick values, button state and tap count. Line picks one frame's text out of
 * the whole output.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "src/joypad/joypad_demo.h"

namespace {

struct DemoRun {
    int code;
    std::string out, err;
};

DemoRun RunDemo(int frames) {
    std::ostringstream out, err;
    const int code = ba::RunJoypadDemo({.frames = frames}, out, err);
    return {code, out.str(), err.str()};
}

// The colon in the key keeps frame 1 from matching frame 12. A frame that was not printed gives an
// empty string.
std::string Line(const std::string& text, int frame) {
    const std::string key = "frame " + std::to_string(frame) + ": ";
    const auto at = text.find(key);
    if (at == std::string::npos) return {};
    return text.substr(at + key.size(), text.find('\n', at) - at - key.size());
}

TEST(JoypadDemo, ScriptedDragShowsTheValues) {
    const DemoRun r = RunDemo(20);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Line(r.out, 1), "left (0.00, 0.00) right (0.00, 0.00) button up taps 0");
    EXPECT_EQ(Line(r.out, 2), "left (0.48, 0.00) right (0.00, 0.00) button up taps 0");
    EXPECT_EQ(Line(r.out, 3), "left (0.00, 1.00) right (0.00, 0.00) button up taps 0");
    // The right stick is pulled diagonally to its full length: 0.71 squared twice adds up to about
    // 1.
    EXPECT_EQ(Line(r.out, 5), "left (0.00, 1.00) right (-0.71, -0.71) button up taps 0");
    EXPECT_EQ(Line(r.out, 7), "left (0.00, 1.00) right (-0.71, -0.71) button held taps 0");
    EXPECT_EQ(Line(r.out, 9), "left (0.00, 1.00) right (-0.71, -0.71) button up taps 1");
    EXPECT_EQ(Line(r.out, 12), "left (0.00, 0.00) right (0.00, 0.00) button up taps 1");
    EXPECT_EQ(Line(r.out, 14), "left (1.00, 0.00) right (0.00, 0.00) button up taps 1") << "the arrow key";
    EXPECT_EQ(Line(r.out, 17), "left (0.00, 0.00) right (0.00, 0.00) button up taps 1");
    // Only 20 frames were asked for, so there is no line for frame 21.
    EXPECT_TRUE(Line(r.out, 21).empty());
}

}  // namespace
