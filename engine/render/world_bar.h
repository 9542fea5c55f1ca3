#pragma once
// A small bar that floats over its object (a unit's health): the render
// model of it, drawn by the platform after the scene, facing the screen, at
// the object's position plus offset. Hidden while shown is false, its object
// inactive or the component disabled.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class WorldBar : public Component {
public:
    WorldBar();
    ~WorldBar() override;

    float fraction = 1.0f;  // how full, clamped to [0, 1] when drawn
    bool shown = false;
    Vec3 offset{0, 2.0f, 0};  // from the object's position, world metres
    float width = 1.2f;       // metres at the object's distance
    float height = 0.16f;
    Color fill{0.3f, 0.9f, 0.35f, 1};
    Color back{0.05f, 0.05f, 0.07f, 0.85f};

    bool isVisible() const { return shown && IsActiveAndEnabled(); }

private:
    int registryIndex_ = -1;
    friend struct RenderRegistry;
};

}  // namespace eng
