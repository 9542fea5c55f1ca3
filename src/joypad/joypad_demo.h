#pragma once
// A demo of the touch joypad: two joysticks over the lower half of a
// portrait screen and a button above them, with a label showing their values.
//
// A window front end builds it with BuildJoypadDemo in a scene of its own
// (an EventSystem must exist for the button). RunJoypadDemo runs it headless
// with a scripted drag and prints the joystick values frame by frame (the
// command line's "joypad-demo").
#include <iosfwd>

#include "engine/ui/text.h"
#include "src/joypad/touch_joypad_manager.h"

namespace eng {
class Scene;
}

namespace ba {

struct JoypadDemo {
    TouchJoypadManager* manager = nullptr;
    TouchJoypad* left = nullptr;
    TouchJoypad* right = nullptr;
    TouchJoypadButton* button = nullptr;
    eng::Text* readout = nullptr;
};

// Reference resolution of the demo canvas (portrait phone).
inline constexpr float kJoypadDemoWidth = 1080;
inline constexpr float kJoypadDemoHeight = 1920;

// Builds the demo canvas in scene (the active scene when none). The manager
// becomes the registered one unless another manager already is.
JoypadDemo BuildJoypadDemo(eng::Scene* scene = nullptr);

struct JoypadDemoOptions {
    int frames = 40;  // frames to run [Limit: >= 1]
};

// Headless run, one line per frame on out. Exit codes: 0 done, 1 failed.
int RunJoypadDemo(const JoypadDemoOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ba
