/*
 * Times how long the area has been buffing and turns that into one pulse value, from which
 * LateUpdate sets the ring's size and colour and the disc's colour.
 */
#include "src/match/area_look.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "src/match/buff_area.h"

namespace ba {

void AreaLook::Reflect(eng::TypeBuilder<AreaLook>& t) {
    t.Name("ba.AreaLook").Static("kPulsesPerSecond", &AreaLook::kPulsesPerSecond);
}

float AreaLook::Pulse(float buffingSeconds) {
    if (buffingSeconds < 0) return 0;
    // Starts at 0, so buffing begins without a jump; at 1.6 pulses per second it peaks after about
    // 0.31 s and is back at 0 after 0.625 s.
    return 0.5f - 0.5f * std::cos(2.0f * eng::kPi * kPulsesPerSecond * buffingSeconds);
}

void AreaLook::LateUpdate() {
    const BuffArea* a = area.get();
    if (!a) return;
    // A negative value means idle, so the first buffing frame starts at 0. Unscaled time keeps the
    // pulse's pace when game time is slowed.
    if (a->IsBuffing()) buffingSeconds_ = buffingSeconds_ < 0 ? 0 : buffingSeconds_ + eng::Time::unscaledDeltaTime();
    else buffingSeconds_ = -1;
    const float pulse = Pulse(buffingSeconds_);
    if (eng::Transform* r = ring.get()) {
        const float d = ringDiameter * (1.0f + 0.07f * pulse);
        r->SetLocalScale({d, 1, d});
    }
    // Buffing glows: the ring towards white, the disc brighter and denser.
    if (ringLook) ringLook->SetColor(eng::Color::Lerp(ringColor, eng::Color::White(), 0.45f * pulse));
    if (busyLook) {
        eng::Color c = busyColor;
        c.a = busyColor.a * (0.7f + 0.3f * pulse);
        busyLook->SetColor(eng::Color::Lerp(c, eng::Color{1, 1, 1, c.a}, 0.2f * pulse));
    }
}

}  // namespace ba
