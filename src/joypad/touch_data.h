#pragma once
// One pointer's record in the touch joypad: a finger, the mouse or the
// keyboard/controller axes.
#include "engine/core/math.h"

namespace ba {

class TouchJoypad;
class TouchJoypadManager;

struct TouchData {
    bool touching = false;
    eng::Vec2 pointInitial{};  // screen pixels where the touch began
    eng::Vec2 pointCurrent{};  // screen pixels now
    TouchJoypadManager* manager = nullptr;
    TouchJoypad* joypad = nullptr;  // the joystick this pointer holds, or none

    // (pointCurrent - pointInitial) in canvas reference units.
    eng::Vec2 Offset() const;
    // Offset / joypadSocketRadius * 2, scaled to length 1 when longer: full
    // deflection at half the socket radius (125 reference units).
    eng::Vec2 Direction() const;

    // Back to "not touching", both points at (0, 0); the joypad is left alone.
    void ClearPoints() {
        touching = false;
        pointInitial = {};
        pointCurrent = {};
    }
};

}  // namespace ba
