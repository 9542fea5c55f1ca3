#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "src/joypad/joypad_demo.h"

namespace {

struct DemoRun {
    int code;
    std::string out, err;
};

DemoRun RunDemo(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = ba::RunJoypadDemo(args, out, err);
    return {code, out.str(), err.str()};
}

std::string Line(const std::string& text, int frame) {
    const std::string key = "frame " + std::to_string(frame) + ": ";
    const auto at = text.find(key);
    if (at == std::string::npos) return {};
    return text.substr(at + key.size(), text.find('\n', at) - at - key.size());
}

TEST(JoypadDemo, ScriptedDragShowsTheValues) {
    const DemoRun r = RunDemo({"--frames", "20"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Line(r.out, 1), "left (0.00, 0.00) right (0.00, 0.00) button up taps 0");
    EXPECT_EQ(Line(r.out, 2), "left (0.48, 0.00) right (0.00, 0.00) button up taps 0");
    EXPECT_EQ(Line(r.out, 3), "left (0.00, 1.00) right (0.00, 0.00) button up taps 0");
    EXPECT_EQ(Line(r.out, 5), "left (0.00, 1.00) right (-0.71, -0.71) button up taps 0");
    EXPECT_EQ(Line(r.out, 7), "left (0.00, 1.00) right (-0.71, -0.71) button held taps 0");
    EXPECT_EQ(Line(r.out, 9), "left (0.00, 1.00) right (-0.71, -0.71) button up taps 1");
    EXPECT_EQ(Line(r.out, 12), "left (0.00, 0.00) right (0.00, 0.00) button up taps 1");
    EXPECT_EQ(Line(r.out, 14), "left (1.00, 0.00) right (0.00, 0.00) button up taps 1") << "the arrow key";
    EXPECT_EQ(Line(r.out, 17), "left (0.00, 0.00) right (0.00, 0.00) button up taps 1");
    EXPECT_TRUE(Line(r.out, 21).empty());
}

TEST(JoypadDemo, CommandLineErrors) {
    struct Case { std::vector<std::string> args; int code; const char* needle; };
    const Case cases[] = {
        {{"--help"}, 0, "usage"},
        {{"--frames", "0"}, 2, "--frames"},
        {{"--frames", "12x"}, 2, "--frames"},
        {{"--frames", "99999999999999999999"}, 2, "--frames"},
        {{"--frames"}, 2, "unknown option"},
        {{"--wat"}, 2, "unknown option"},
    };
    for (const Case& c : cases) {
        const DemoRun r = RunDemo(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[0];
        EXPECT_NE((r.out + r.err).find(c.needle), std::string::npos) << r.out << r.err;
    }
}

}  // namespace
