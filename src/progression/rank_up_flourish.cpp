/*
 * Animates up to three pieces from one clock that starts when the screen reports a rank-up. Poses
 * are computed from the elapsed time, not added up frame by frame, so frame length does not change
 * their path.
 */
#include "src/progression/rank_up_flourish.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/progression/ui_game_over.h"

namespace ba {

void RankUpFlourish::Reflect(eng::TypeBuilder<RankUpFlourish>& t) {
    t.Name("ba.RankUpFlourish")
        .Static("kSpinSeconds", &RankUpFlourish::kSpinSeconds)
        .Static("kGlowSeconds", &RankUpFlourish::kGlowSeconds);
}

void RankUpFlourish::Update() {
    const UIGameOver* s = screen.get();
    if (!s || !s->onRankUp) return;
    // The first frame sets 0 so that the motion begins at its start. Unscaled time keeps it
    // running while game time is slowed or stopped.
    since_ = since_ < 0 ? 0 : since_ + eng::Time::unscaledDeltaTime();
    const float t = since_;
    if (eng::RectTransform* e = emblem.get()) {
        // The spin eases out: at 0.3 seconds it is 0.75, or 270 degrees, while the swell peaks at
        // 1.45.
        const float spin = t < kSpinSeconds ? 1.0f - (1.0f - t / kSpinSeconds) * (1.0f - t / kSpinSeconds) : 1.0f;
        const float swell = t < kSpinSeconds ? 1.0f + 0.45f * std::sin(eng::kPi * t / kSpinSeconds) : 1.0f;
        e->transform().SetLocalRotation(eng::Quat::Euler(0, 0, -360.0f * spin));
        e->transform().SetLocalScale({swell, swell, 1});
    }
    if (eng::RectTransform* g = glow.get()) {
        // The phase restarts every 1.2 seconds. At 1.5 seconds it is 0.25, giving scale 1.0 and
        // alpha 0.675.
        const float k = std::fmod(t, kGlowSeconds) / kGlowSeconds;
        const float scale = 0.6f + 1.6f * k;
        g->transform().SetLocalScale({scale, scale, 1});
        if (auto* img = g->gameObject().GetComponent<eng::Image>()) img->SetAlpha(0.9f * (1.0f - k));
    }
    if (eng::RectTransform* r = rays.get()) {
        const float grow = t < 0.3f ? t / 0.3f : 1.0f;
        r->transform().SetLocalScale({grow, grow, 1});
        r->transform().SetLocalRotation(eng::Quat::Euler(0, 0, -std::fmod(40.0f * t, 360.0f)));
    }
}

}  // namespace ba
