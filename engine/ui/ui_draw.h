#pragma once
// What a renderer needs to draw the UI: every visible graphic of every
// active root canvas, back to front, with its screen corners, its effective
// colour and its clipping. Walking allocates nothing.
//
//     eng::UiDraw::ForEach([&](const eng::UiDrawItem& item) {
//         if (item.image) DrawImage(*item.image, item.corners, item.color, item.clip);
//         else if (item.text) DrawText(*item.text, item.corners, item.color, item.clip);
//     });
#include <type_traits>

#include "engine/core/math.h"

namespace eng {

class Canvas;
class Graphic;
class Image;
class Text;

struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Image* image = nullptr;    // set when the graphic is an Image
    const Text* text = nullptr;      // set when the graphic is a Text
    const Canvas* canvas = nullptr;  // its root canvas
    // Screen-pixel corners: lower-left, upper-left, upper-right, lower-right.
    Vec3 corners[4];
    // colour × tint, alpha also × the CanvasGroup alphas above it.
    Color color{};
    float groupAlpha = 1;
    float scaleFactor = 1;  // screen pixels per canvas unit (font sizes scale by it)
    bool clipped = false;   // when set, draw only inside clip (screen pixels)
    Rect clip{};
    int depth = 0;  // draw position within its canvas
};

namespace UiDraw {

using Visitor = void (*)(const UiDrawItem& item, void* user);

// Every drawable item of one canvas tree, back to front. Skipped: inactive
// objects, disabled graphics, subtrees under a group of alpha 0 and
// elements scaled to zero or clipped away entirely.
void Walk(const Canvas& canvas, Visitor visit, void* user);
// Every active root canvas in draw order.
void WalkAll(Visitor visit, void* user);

template <class F>
void ForEach(const Canvas& canvas, F&& fn) {
    Walk(
        canvas, [](const UiDrawItem& i, void* u) { (*static_cast<std::remove_reference_t<F>*>(u))(i); }, &fn);
}
template <class F>
void ForEach(F&& fn) {
    WalkAll([](const UiDrawItem& i, void* u) { (*static_cast<std::remove_reference_t<F>*>(u))(i); }, &fn);
}

}  // namespace UiDraw
}  // namespace eng
