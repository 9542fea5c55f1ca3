/*
 * Checks an image's fill settings and cuts its local rectangle down to the filled part. The origin
 * is checked against the fill method in force at the call, so set the method first.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Image::SetFillOrigin(int origin) {
    int count = (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) ? 2 : 4;
    if (origin < 0 || origin >= count) {
        Log::Error("Image: fill origin " + std::to_string(origin) + " is out of range for this fill method");
        return;
    }
    fillOrigin_ = origin;
}

Rect Image::FilledRect() const {
    Rect r = rectTransform().rect();
    if (imageType_ != Type::Filled) return r;
    if (fillMethod_ == FillMethod::Horizontal) {
        // Origin 1 keeps the far edge fixed: x -100, width 200 and amount 0.25 give x 50, width
        // 50.
        float w = r.width * fillAmount_;
        if (fillOrigin_ == 1) r.x += r.width - w;
        r.width = w;
    } else if (fillMethod_ == FillMethod::Vertical) {
        float h = r.height * fillAmount_;
        if (fillOrigin_ == 1) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

}  // namespace eng
