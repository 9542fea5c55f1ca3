#pragma once
// Colour gradients and the gradient effect of a graphic (a background
// blended along its rectangle by the renderer).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

struct GradientColorKey {
    Color color{};
    float time = 0;  // [0, 1]
};

class Gradient {
public:
    // Keys in time order (the setter sorts them); an empty gradient evaluates white.
    const std::vector<GradientColorKey>& colorKeys() const { return keys_; }
    void SetKeys(std::vector<GradientColorKey> keys);
    // Recolours key i in place (out of range: ignored); allocation-free, for per-frame blends.
    void SetKeyColor(std::size_t i, Color c) {
        if (i < keys_.size()) keys_[i].color = c;
    }
    // Colour at t in [0, 1] (clamped), linear between keys.
    Color Evaluate(float t) const;

private:
    std::vector<GradientColorKey> keys_;
};

// Draws the Graphic on the same object with a gradient instead of its plain colour.
class UIGradient final : public Component {
public:
    enum class Direction { Horizontal, Vertical };
    Gradient effectGradient;
    Direction direction = Direction::Vertical;
    float offset = 0;  // shifts the gradient along its direction, [-1, 1]
    float zoom = 1;
};

}  // namespace eng
