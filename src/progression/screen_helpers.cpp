/*
 * Helpers without state of their own for screens that may run with no arena loaded. Profile and
 * rank name come from the level manager, with null or the built-in name as the fallback; the
 * others fit text, place elements over world points and time delayed starts.
 */
#include "src/progression/screen_helpers.h"

#include "engine/core/engine.h"
#include "engine/core/utf.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/match/level_manager.h"
#include "src/profile/player_stats.h"

namespace ba {

PlayerStats* MatchStats() {
    LevelManager* level = LevelManager::INS.get();
    return level ? &level->Stats() : nullptr;
}

std::string RankName(std::int32_t rank) {
    const LevelManager* level = LevelManager::INS.get();
    return level ? level->RankProgress().RankName(rank) : RankDisplayName(rank);
}

void SetClippedText(eng::Text* label, std::string_view text) {
    if (!label) return;
    const float width = label->rectTransform().rect().width;
    const eng::TextMeasurer& m = eng::Text::measurer();
    auto fits = [&](std::string_view t) { return m.Measure(t, label->fontSize(), label->fontStyle()).x <= width; };
    // A label without width takes the full text, as no cut could ever fit it.
    if (width <= 0 || fits(text)) {
        label->SetText(text);
        return;
    }
    constexpr std::string_view kEllipsis = "...";
    std::string cut(text);
    while (!cut.empty()) {
        // Each pass drops one whole character and then trailing spaces, so the dots follow a
        // letter directly. If nothing fits, the label shows only the dots.
        cut.resize(eng::Utf::LastCharacterStart(cut));
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        if (fits(cut + std::string(kEllipsis))) break;
    }
    label->SetText(cut + std::string(kEllipsis));
}

eng::Vec2 CanvasPositionOf(const eng::RectTransform& rect, eng::Vec3 world) {
    const eng::Camera* cam = eng::Camera::main();
    const eng::RectTransform* parent = rect.parentRect();
    if (!cam || !parent) return {};
    const eng::Vec3 screen = cam->WorldToScreenPoint(world);
    const eng::Rect area = parent->WorldRect();
    // Converts pixels to canvas units: a parent 1000 units wide over 500 pixels gives 2, so 50
    // pixels right of its centre becomes 100.
    const float unitsPerPixel = area.width > 0 ? parent->rect().width / area.width : 1.0f;
    const eng::Vec2 centre = area.Center();
    return {(screen.x - centre.x) * unitsPerPixel, (screen.y - centre.y) * unitsPerPixel};
}

void AfterDelay(eng::Object* target, float delay, eng::InplaceFunction<void()> start) {
    // Without a delay, start runs inside this call, before the caller continues.
    if (delay <= 0) {
        if (start) start();
        return;
    }
    eng::Tweens::DelayedCall(target, delay, std::move(start));
}

// Subtracting in double before narrowing keeps short waits precise when the clock is large.
eng::WaitSeconds WaitUntil(double due) { return eng::WaitSeconds{static_cast<float>(due - eng::Time::timeExact())}; }

}  // namespace ba
