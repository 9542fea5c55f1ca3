/*
 * Sorts colour keys by time and blends between the two keys around t.
 */
#include "engine/ui/gradient.h"

#include <algorithm>

namespace eng {

void Gradient::SetKeys(std::vector<GradientColorKey> keys) {
    for (GradientColorKey& k : keys) k.time = Clamp01(k.time);
    // Keys with equal times keep their given order, which makes a hard edge: the first ends the
    // blend below, the last starts the one above.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::White();
    t = Clamp01(t);
    if (t <= keys_.front().time) return keys_.front().color;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        const GradientColorKey& a = keys_[i - 1];
        const GradientColorKey& b = keys_[i];
        // Between keys at 0.2 and 0.6, t = 0.3 blends by 0.25.
        if (t <= b.time) return Color::Lerp(a.color, b.color, InverseLerp(a.time, b.time, t));
    }
    return keys_.back().color;
}

}  // namespace eng
