/*
 * Drives one frame of looping motion from a single unscaled clock: phase, scale, alpha and angle
 * are all recomputed from it, so the rings and the sweep keep no progress of their own.
 */
#include "src/progression/search_motion.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ba {

void SearchMotion::Reflect(eng::TypeBuilder<SearchMotion>& t) {
    t.Name("ba.SearchMotion")
        .Static("kWaveSeconds", &SearchMotion::kWaveSeconds)
        .Static("kSweepDegreesPerSecond", &SearchMotion::kSweepDegreesPerSecond);
}

void SearchMotion::Update() {
    clock_ += eng::Time::unscaledDeltaTime();
    const float n = static_cast<float>(waves.size());
    for (std::size_t i = 0; i < waves.size(); ++i) {
        eng::RectTransform* r = waves[i].get();
        if (!r) continue;
        // Evenly spaced in time: each ring a share of the cycle behind the last.
        const float t = std::fmod(clock_ / kWaveSeconds + static_cast<float>(i) / n, 1.0f);
        // Scale grows from 0.4 to 2.8 over a cycle; the snap back to 0.4 goes unseen because alpha
        // has by then fallen to 0.
        const float s = 0.4f + 2.4f * t;
        r->transform().SetLocalScale({s, s, 1});
        if (auto* img = r->gameObject().GetComponent<eng::Image>()) {
            eng::Color c = img->color();
            c.a = 0.7f * (1.0f - t) * (1.0f - t);
            img->SetColor(c);
        }
    }
    // At 150 degrees a second a full turn takes 2.4 seconds.
    if (eng::RectTransform* r = sweep.get())
        r->transform().SetLocalRotation(eng::Quat::Euler(0, 0, -std::fmod(clock_ * kSweepDegreesPerSecond, 360.0f)));
}

}  // namespace ba
