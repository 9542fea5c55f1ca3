#pragma once
// The searching screen's motion while an opponent is sought: rings that
// spread out from the middle and fade, one after another, and a radar sweep
// turning behind them. On real time, so it moves whatever the game's clock.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace eng {
class RectTransform;
}

namespace ba {

class SearchMotion : public eng::Component {
public:
    static constexpr float kWaveSeconds = 1.8f;  // one ring from the middle to gone
    static constexpr float kSweepDegreesPerSecond = 150.0f;

    std::vector<eng::Ref<eng::RectTransform>> waves;
    eng::Ref<eng::RectTransform> sweep;

    static void Reflect(eng::TypeBuilder<SearchMotion>& t);

protected:
    void Update() override;

private:
    float clock_ = 0;
};

}  // namespace ba
