#pragma once
// A scripted player for headless matches: it drives the real drag input with
// a synthetic finger so that the player's buff area follows its own units
// (with either Controls mode: the finger travels what the mode asks),
// taps the real nuke button when it is armed, and presses the start buttons
// of the screens before a match. Everything goes through the input model.
// A policy ties some of its hands (player_policy.h).
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "platform/headless/player_policy.h"

namespace eng {
class ScriptedInputSource;
}

namespace ba {

class BuffArea;

class BotPlayer {
public:
    BotPlayer(eng::ScriptedInputSource& input, PlayerPolicy policy) : input_(input), policy_(Info(policy)) {}

    // Called once before each frame.
    void BeforeFrame();
    // Forget every touch (after a scene reload).
    void Reset();
    int nukeTaps() const { return nukeTaps_; }

private:
    enum class Finger { Up, Dragging, TapDown, TapUp };

    bool TapUiButtons();
    void Drag();
    bool NukeReady() const;
    BuffArea* PlayerArea();
    void Tap(eng::Vec2 screen);

    eng::ScriptedInputSource& input_;
    const PolicyInfo& policy_;
    Finger finger_ = Finger::Up;
    eng::Vec2 fingerScreen_{};
    eng::Vec3 fingerWorld_{};
    int cooldown_ = 0;  // frames before the next tap
    int nukeTaps_ = 0;
    int gameOverFrames_ = 0;
    eng::Ref<BuffArea> playerArea_;  // found once per arena
};

}  // namespace ba
