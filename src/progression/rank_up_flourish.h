#pragma once
// The rank-up, animated: once the game-over screen has played its rank-up
// burst, the new rank's emblem spins a full turn and swells, a glow ring
// spreads behind it again and again, and rays turn slowly behind it. It
// reads the screen's onRankUp and moves only its own pieces.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace eng {
class RectTransform;
}

namespace ba {

class UIGameOver;

class RankUpFlourish : public eng::Component {
public:
    static constexpr float kSpinSeconds = 0.6f;
    static constexpr float kGlowSeconds = 1.2f;

    eng::Ref<UIGameOver> screen;
    eng::Ref<eng::RectTransform> emblem;
    eng::Ref<eng::RectTransform> glow;
    eng::Ref<eng::RectTransform> rays;

    static void Reflect(eng::TypeBuilder<RankUpFlourish>& t);

protected:
    void Update() override;

private:
    float since_ = -1;  // seconds since the rank-up, < 0 before it
};

}  // namespace ba
