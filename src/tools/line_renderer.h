#pragma once
// A polyline on a scene object: the points a curve helper fills. The engine
// has no line drawing of its own; a renderer that wants to draw lines reads
// positions() (world space).
#include <algorithm>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace ba {

class LineRenderer : public eng::Component {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with zero points or drops points from the end; negative counts as 0.
    void SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }
    // Copies the first positionCount points (fewer when fewer are given).
    void SetPositions(std::span<const eng::Vec3> points) {
        const std::size_t n = std::min(points.size(), positions_.size());
        for (std::size_t i = 0; i < n; ++i) positions_[i] = points[i];
    }
    std::span<const eng::Vec3> positions() const { return positions_; }

    float width = 0.1f;
    eng::Color color = eng::Color::White();

    static void Reflect(eng::TypeBuilder<LineRenderer>& t) { t.Name("ba.LineRenderer"); }

private:
    std::vector<eng::Vec3> positions_;
};

}  // namespace ba
