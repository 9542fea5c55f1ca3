/*
 * Turns the screen size into pixels per canvas unit and pushes setting changes to the canvas. An
 * accepted change is stored before NotifyCanvas forces a Refresh on the canvas of the same object,
 * because that Refresh calls back into ComputeScaleFactor. A refused reference size or scale
 * factor is logged and leaves the old value in place.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"

namespace eng {

void CanvasScaler::SetUiScaleMode(ScaleMode m) {
    mode_ = m;
    NotifyCanvas();
}

void CanvasScaler::SetReferenceResolution(Vec2 r) {
    // The negated comparisons also refuse NaN, which would slip through a plain less-than test.
    if (!(r.x >= 1e-5f) || !(r.y >= 1e-5f)) {
        Log::Error("CanvasScaler: reference resolution must be positive, got " + std::to_string(r.x) + "x" +
                   std::to_string(r.y));
        return;
    }
    reference_ = r;
    NotifyCanvas();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode m) {
    screenMatch_ = m;
    NotifyCanvas();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = std::isfinite(m) ? Clamp01(m) : 0.0f;
    NotifyCanvas();
}

void CanvasScaler::SetScaleFactor(float f) {
    if (!(f > 0) || !std::isfinite(f)) {
        Log::Error("CanvasScaler: scale factor must be positive, got " + std::to_string(f));
        return;
    }
    constantScale_ = f;
    NotifyCanvas();
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    if (screenWidth <= 0 || screenHeight <= 0) return 1;
    // The smaller ratio wins: 1600x600 against 800x600 gives min(2, 1) = 1, so the canvas is
    // 1600x600 units and still holds the whole reference area.
    if (screenMatch_ == ScreenMatchMode::Expand)
        return std::min(static_cast<float>(screenWidth) / reference_.x,
                        static_cast<float>(screenHeight) / reference_.y);
    // Blend in log space so that a screen twice as wide and half as tall scales by 1 at match 0.5.
    float logW = std::log2(static_cast<float>(screenWidth) / reference_.x);
    float logH = std::log2(static_cast<float>(screenHeight) / reference_.y);
    // For 1600x600 against 800x600 the logs are 1 and 0; match 0.5 blends them to 0.5, and exp2
    // gives about 1.41.
    return std::exp2(LerpUnclamped(logW, logH, match_));
}

void CanvasScaler::OnEnable() { NotifyCanvas(); }
void CanvasScaler::OnDisable() { NotifyCanvas(); }

void CanvasScaler::NotifyCanvas() {
    if (Canvas* c = GetComponent<Canvas>()) c->Refresh(true);
}

}  // namespace eng
