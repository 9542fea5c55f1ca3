/*
 * Turns the engine's walk over its UI items into SDL draw calls. Draw stores the renderer and
 * screen height, then each item reaches DrawItem, which sets the clip and passes it to DrawImage
 * or DrawText. Both work in fractions of the element with y up, map them to pixels through a
 * Frame, and hand textured or plain quads to Quad; radial fills go to SDL as triangles directly.
 * Quad picks the cheapest route that fits, which for large translucent fills is BlendIntoTarget
 * writing into the surface itself. The word, line and fan buffers are members reused from one item
 * to the next.
 */
#include "platform/sdl/ui_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/texture_cache.h"

namespace ba::sdl {

using eng::Vec2;
using eng::Vec3;

namespace {

// Clamps first, so out-of-range colours cannot wrap, then rounds to nearest: 0.5 gives 127.5 +
// 0.5, stored as 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(eng::Clamp01(v) * 255.0f + 0.5f); }
SDL_Color ToSdl(eng::Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Maps (u, v) in [0, 1]^2 of an element to screen pixels (SDL's y down).
struct Frame {
    Vec3 o, ex, ey;  // lower-left corner, full width and height edges
    float screenH;
    // The edges may point in any direction, so rotation and scale come along without special
    // cases. Only y is flipped; z is dropped.
    SDL_FPoint At(float u, float v) const {
        Vec3 p = o + ex * u + ey * v;
        return {p.x, screenH - p.y};
    }
};

// Corners run lower-left, upper-left, upper-right, lower-right. Corner 2 is not read: the element
// is taken to be a parallelogram.
Frame FrameOf(const eng::UiDrawItem& item, float screenH) {
    return {item.corners[0], item.corners[3] - item.corners[0], item.corners[1] - item.corners[0], screenH};
}

}  // namespace

// The caches and fonts are held by reference and have to outlive the drawer.
UiDrawer::UiDrawer(TextureCache& textures, TextCache& texts, Fonts& fonts, SDL_Surface* target)
    : textures_(textures), texts_(texts), fonts_(fonts), target_(target) {
    // BlendIntoTarget packs its pixels as 32-bit ARGB, so a surface of another format is dropped
    // here and those fills go through SDL instead.
    if (target_ && target_->format->format != SDL_PIXELFORMAT_ARGB8888) target_ = nullptr;
    // The word and line capacities are also limits: DrawText stops adding at capacity rather than
    // reallocate in the middle of a frame. A radial fill needs at most 24 steps of 6 vertices,
    // 144, so the fan fits its reserve.
    words_.reserve(1024);
    lineHeights_.reserve(128);
    lineWidths_.reserve(128);
    fan_.reserve(256);
}

void UiDrawer::Draw(SDL_Renderer* renderer, int, int height) {
    // DrawItem and everything below it read these members, so they are set before the walk starts.
    renderer_ = renderer;
    height_ = static_cast<float>(height);
    items_ = 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The lambda captures nothing; the drawer travels through the walk as the untyped second
    // argument.
    eng::UiDraw::WalkAll([](const eng::UiDrawItem& item, void* self) { static_cast<UiDrawer*>(self)->DrawItem(item); },
                         this);
    // The last item's clip would otherwise cut whatever is drawn next with this renderer.
    SDL_RenderSetClipRect(renderer, nullptr);
}

void UiDrawer::DrawItem(const eng::UiDrawItem& item) {
    ++items_;
    // Items that are fully transparent are still counted in lastItemCount.
    if (item.color.a <= 0.0f) return;
    if (item.clipped) {
        // The item's clip has its origin at the bottom left, SDL's at the top left. With a height
        // of 800, a clip at y 100 and 200 high starts at 800 - 100 - 200 = 500.
        SDL_Rect r{static_cast<int>(std::floor(item.clip.x)),
                   static_cast<int>(std::floor(height_ - item.clip.y - item.clip.height)),
                   static_cast<int>(std::ceil(item.clip.width)), static_cast<int>(std::ceil(item.clip.height))};
        SDL_RenderSetClipRect(renderer_, &r);
        clipped_ = true;
        // Kept besides SDL's own clip because BlendIntoTarget bypasses the renderer and has to cut
        // its rectangle itself.
        clip_ = r;
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        clipped_ = false;
    }
    if (item.image) DrawImage(item);
    else if (item.text) DrawText(item);
}

// Both arrays run bottom-left, top-left, top-right, bottom-right. A null texture means a plain
// fill with c.
void UiDrawer::Quad(SDL_Texture* tex, const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c) {
    // Upright rectangles take SDL's rectangle paths, much faster than
    // triangles in the software renderer (most of the UI is upright).
    // Layout maths leaves crumbs: a hundredth of a pixel is still upright.
    auto same = [](float a, float b, float tol) { return std::fabs(a - b) <= tol; };
    // With y down, the bottom-left corner must have the larger y. Mirrored or empty quads fail
    // these tests and are drawn as triangles.
    bool upright = same(p[0].x, p[1].x, 0.01f) && same(p[2].x, p[3].x, 0.01f) && same(p[1].y, p[2].y, 0.01f) &&
                   same(p[0].y, p[3].y, 0.01f) && same(uv[0].x, uv[1].x, 1e-5f) && same(uv[2].x, uv[3].x, 1e-5f) &&
                   same(uv[1].y, uv[2].y, 1e-5f) && same(uv[0].y, uv[3].y, 1e-5f) && p[3].x > p[0].x && p[0].y > p[1].y;
    // SDL's copy takes a source rectangle of positive size, so a texture area that runs backwards
    // also goes to the triangles.
    if (upright && (!tex || (uv[3].x > uv[0].x && uv[0].y > uv[1].y))) {
        SDL_FRect dst{p[1].x, p[1].y, p[3].x - p[1].x, p[3].y - p[1].y};
        if (!tex) {
            // Only translucent fills of more than 40000 pixels, such as 200 by 201, try the direct
            // blend. When it returns false, SDL draws the same rectangle below.
            if (c.a < 255 && dst.w * dst.h > 40000.0f && BlendIntoTarget(dst, c)) return;
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            // Opaque fills skip blending: SDL then fills at memory speed.
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer_, &dst);
            // Draw sets blending once per frame, so the mode has to be put back for the items that
            // follow.
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        // The source rectangle is in whole texels: a u of 0.25 in a texture 64 wide becomes 16.
        SDL_Rect src{static_cast<int>(std::lround(uv[1].x * static_cast<float>(tw))),
                     static_cast<int>(std::lround(uv[1].y * static_cast<float>(th))),
                     static_cast<int>(std::lround((uv[3].x - uv[1].x) * static_cast<float>(tw))),
                     static_cast<int>(std::lround((uv[3].y - uv[1].y) * static_cast<float>(th)))};
        // A source that rounds to nothing falls through to the triangles, which keep the
        // fractional coordinates.
        if (src.w > 0 && src.h > 0) {
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
            // The tint is state of the texture, which is shared through the caches, so it goes
            // back to neutral after the copy.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            return;
        }
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i], c, uv[i]};
    // Two triangles that share the diagonal from bottom-left to top-right.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

// True means that nothing is left to draw, which includes a rectangle wholly outside the surface
// or the clip. False leaves the surface untouched and the fill to the caller.
bool UiDrawer::BlendIntoTarget(const SDL_FRect& rect, SDL_Color c) {
    if (!target_ || SDL_MUSTLOCK(target_)) return false;
    // Both edges are rounded and the size is their difference, so neighbours meet without gap or
    // overlap. From x 10.4 with width 10.4, the edges are 10 and 21, a width of 11, where rounding
    // the width alone would give 10.
    SDL_Rect r{static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
               static_cast<int>(std::lround(rect.x + rect.w)) - static_cast<int>(std::lround(rect.x)),
               static_cast<int>(std::lround(rect.y + rect.h)) - static_cast<int>(std::lround(rect.y))};
    // In viewport pixels, as the renderer's rectangles and clips are.
    SDL_Rect bounds{-originX_, -originY_, target_->w, target_->h}, area;
    if (!SDL_IntersectRect(&r, &bounds, &area)) return true;
    if (clipped_ && !SDL_IntersectRect(&area, &clip_, &area)) return true;
    // From viewport pixels to surface pixels, after all clipping is done.
    area.x += originX_;
    area.y += originY_;
    SDL_RenderFlush(renderer_);  // what was queued before lands first
    // Two channels per multiply: red and blue together, then green.
    const Uint32 a = c.a + (c.a >> 7), ia = 256 - a;  // 0..256
    // The source share is the same for every pixel, so it is computed once. An alpha of 128
    // becomes 129 of 256, leaving 127 for the destination: white over black gives 255 * 129 >> 8 =
    // 128. Because the two weights add up to 256, the sums below stay within 32 bits.
    const Uint32 srb = ((Uint32{c.r} << 16) | c.b) * a, sg = (Uint32{c.g} << 8) * a;
    for (int y = area.y; y < area.y + area.h; ++y) {
        // The pitch counts bytes, so the row is found through a byte pointer before the cast to
        // pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch);
        for (int x = area.x; x < area.x + area.w; ++x) {
            Uint32 d = row[x];
            // The shift moves red's fraction into the bits between the two channels; the mask
            // removes it.
            Uint32 rb = ((srb + (d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
            Uint32 g = ((sg + (d & 0x00FF00u) * ia) >> 8) & 0x00FF00u;
            row[x] = 0xFF000000u | rb | g;
        }
    }
    return true;
}

// Works out the texture area and the covered part of the element, then takes one of three ways: a
// partial fill, nine slices, or a single quad. The first two return on their own.
void UiDrawer::DrawImage(const eng::UiDrawItem& item) {
    const eng::Image& img = *item.image;
    Frame f = FrameOf(item, height_);
    SDL_Texture* tex = nullptr;
    float u0 = 0, v0 = 1, u1 = 1,
          v1 = 0;  // texture coordinates of the sprite's bottom-left and top-right (SDL: v down)
    const eng::Sprite* sprite = img.sprite();
    if (sprite && sprite->texture) {
        // When this yields no texture, the image is drawn as a plain area in the item's colour.
        tex = textures_.Get(sprite->texture);
        float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
        // The sprite's rectangle counts texels from the bottom, SDL's v from the top. In a texture
        // 64 high, a sprite at y 16 and 32 high gets v0 = 0.75 and v1 = 0.25.
        u0 = sprite->rect.x / tw;
        u1 = (sprite->rect.x + sprite->rect.width) / tw;
        v0 = 1.0f - sprite->rect.y / th;  // bottom of the sprite
        v1 = 1.0f - (sprite->rect.y + sprite->rect.height) / th;
    }
    // Element fractions [a0, a1] x [b0, b1] actually covered (preserved aspect shrinks them).
    float a0 = 0, a1 = 1, b0 = 0, b1 = 1;
    if (img.preserveAspect() && sprite && sprite->rect.height > 0) {
        // Edge lengths rather than x and y extents, so a rotated element keeps its true
        // proportions.
        float w = std::sqrt(Vec3::Dot(f.ex, f.ex)), h = std::sqrt(Vec3::Dot(f.ey, f.ey));
        float want = sprite->rect.width / sprite->rect.height;
        if (w > 0 && h > 0) {
            if (w / h > want) {
                // The element is too wide, so bars stay free left and right. A square sprite in
                // 200 by 100 pixels gives k = 1 * 100 / 200 = 0.5 and covers 0.25 to 0.75 of the
                // width.
                float k = want * h / w;
                a0 = 0.5f - 0.5f * k;
                a1 = 0.5f + 0.5f * k;
            } else {
                float k = w / want / h;
                b0 = 0.5f - 0.5f * k;
                b1 = 0.5f + 0.5f * k;
            }
        }
    }
    // pos and uv take the same fractions, so cutting both at one value trims the picture without
    // stretching it.
    auto pos = [&](float u, float v) { return f.At(a0 + (a1 - a0) * u, b0 + (b1 - b0) * v); };
    auto uv = [&](float u, float v) { return SDL_FPoint{u0 + (u1 - u0) * u, v0 + (v1 - v0) * v}; };
    SDL_Color c = ToSdl(item.color);
    float fill = img.fillAmount();
    // A full fill needs no cutting and goes on to the plain quad at the end.
    if (img.type() == eng::Image::Type::Filled && fill < 1.0f) {
        if (fill <= 0.0f) return;
        using M = eng::Image::FillMethod;
        M method = img.fillMethod();
        int origin = img.fillOrigin();
        if (method == M::Horizontal || method == M::Vertical) {
            float lo = 0, hi = fill;
            // Origin 1 fills from the right or the top: a fill of 0.3 covers 0.7 to 1.
            if (origin == 1) {
                lo = 1 - fill;
                hi = 1;
            }
            bool h = method == M::Horizontal;
            // Corners in the order Quad expects. Only the fill's own axis takes lo and hi; the
            // other spans 0 to 1.
            float us[4] = {h ? lo : 0, h ? lo : 0, h ? hi : 1, h ? hi : 1};
            float vs[4] = {h ? 0 : lo, h ? 1 : hi, h ? 1 : hi, h ? 0 : lo};
            SDL_FPoint p[4], t[4];
            for (int i = 0; i < 4; ++i) {
                p[i] = pos(us[i], vs[i]);
                t[i] = uv(us[i], vs[i]);
            }
            Quad(tex, p, t, c);
            return;
        }
        // Radial fills: a fan from the centre of the sweep, cut at the element's edges.
        float cu = 0.5f, cv = 0.5f, start = -90.0f, total = 360.0f;
        // The pivot is the middle of one side: bottom, left, top, right for origins 0 to 3. The
        // mask keeps the index inside the tables. Each start is where a clockwise sweep begins, so
        // the bottom one runs from 180 degrees over 90 to 0.
        if (method == M::Radial180) {
            const float cus[4] = {0.5f, 0.0f, 0.5f, 1.0f}, cvs[4] = {0.0f, 0.5f, 1.0f, 0.5f};
            const float starts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
            cu = cus[origin & 3];
            cv = cvs[origin & 3];
            start = starts[origin & 3];
            total = 180.0f;
        } else if (method == M::Radial90) {
            // The pivot is a corner: bottom-left, top-left, top-right, bottom-right. From the
            // bottom-left a clockwise sweep runs from 90 degrees to 0.
            const float cus[4] = {0, 0, 1, 1}, cvs[4] = {0, 1, 1, 0}, starts[4] = {90.0f, 0.0f, -90.0f, 180.0f};
            cu = cus[origin & 3];
            cv = cvs[origin & 3];
            start = starts[origin & 3];
            total = 90.0f;
        } else {
            // The pivot stays in the centre and the origin picks only the starting side: bottom,
            // right, top, left.
            const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            start = starts[origin & 3];
        }
        // Angles grow counter-clockwise from the right, so clockwise steps are negative. For a
        // counter-clockwise half from the bottom, the start of 180 becomes 0 and the sweep climbs
        // back to 180.
        float dir = img.fillClockwise() ? -1.0f : 1.0f;
        // Counter-clockwise half and quarter fills start from the other end of the same edge.
        if (!img.fillClockwise() && method != M::Radial360) start -= total;
        float sweep = fill * total;
        // Follows a ray from the pivot to the nearest side of the unit square; from the centre, 45
        // degrees ends at (1, 1). The angle is in element fractions, not pixels. The tolerance
        // matters for a pivot on a side: the sine of 180 degrees may come out a hair below zero,
        // and dividing by it would give a distance of 0 and collapse the point onto the pivot.
        auto edge = [&](float deg) {
            float a = deg * eng::kDeg2Rad, dx = std::cos(a), dy = std::sin(a);
            float t = 1e9f;
            if (dx > 1e-6f) t = std::min(t, (1 - cu) / dx);
            if (dx < -1e-6f) t = std::min(t, -cu / dx);
            if (dy > 1e-6f) t = std::min(t, (1 - cv) / dy);
            if (dy < -1e-6f) t = std::min(t, -cv / dy);
            return Vec2{cu + dx * t, cv + dy * t};
        };
        // Break points: every 15 degrees (covers every corner closely enough) and the end.
        fan_.clear();
        SDL_Vertex centre{pos(cu, cv), c, uv(cu, cv)};
        Vec2 prev = edge(start);
        // The last step is cut to the sweep: 20 degrees are drawn as 0 to 15 and 15 to 20, with
        // midpoints at 7.5 and 17.5. As the fill is above 0 here, at least one step is drawn.
        for (float s = 15.0f;; s += 15.0f) {
            float step = std::min(s, sweep);
            Vec2 next = edge(start + dir * step);
            // Keep corners: if prev and next are on different edges, pass through the corner between.
            Vec2 mid = edge(start + dir * (step - std::min(15.0f, step - (s - 15.0f)) * 0.5f));
            Vec2 pts[3] = {prev, mid, next};
            // Two triangles per step, centre to prev to mid and centre to mid to next.
            for (int k = 0; k < 2; ++k) {
                fan_.push_back(centre);
                fan_.push_back({pos(pts[k].x, pts[k].y), c, uv(pts[k].x, pts[k].y)});
                fan_.push_back({pos(pts[k + 1].x, pts[k + 1].y), c, uv(pts[k + 1].x, pts[k + 1].y)});
            }
            prev = next;
            if (step >= sweep) break;
        }
        // Without an index list SDL takes the vertices three at a time, which is why the centre is
        // repeated for each triangle.
        SDL_RenderGeometry(renderer_, tex, fan_.data(), static_cast<int>(fan_.size()), nullptr, 0);
        return;
    }
    if (sprite && !sprite->border.empty() && sprite->rect.width > 0 && sprite->rect.height > 0 &&
        (img.type() == eng::Image::Type::Sliced || img.type() == eng::Image::Type::Simple)) {
        // Nine slices: fractions of the element and of the sprite at the cuts.
        float w = std::sqrt(Vec3::Dot(f.ex, f.ex)), h = std::sqrt(Vec3::Dot(f.ey, f.ey));
        // The cuts below divide by both lengths.
        if (w <= 0 || h <= 0) return;
        const eng::SpriteBorder& b = sprite->border;
        // Screen pixels per unit of border. With a scaleFactor of 2 and 200 pixelsPerUnit, k is 1
        // and a border of 12 is drawn 12 pixels wide. The lower bound of 1 rules out a division by
        // zero.
        float k = item.scaleFactor * 100.0f / std::max(1.0f, sprite->pixelsPerUnit);
        float l = b.left * k, r = b.right * k, bo = b.bottom * k, tp = b.top * k;
        // Without this the two cuts would cross. Borders of 30 and 10 in a width of 20 are halved
        // to 15 and 5, which leaves no middle.
        if (l + r > w) {
            float s = w / (l + r);
            l *= s;
            r *= s;
        }  // too small: corners shrink together
        if (bo + tp > h) {
            float s = h / (bo + tp);
            bo *= s;
            tp *= s;
        }
        // The element's cuts come from the scaled borders and the sprite's from the unscaled ones,
        // so corners keep their size while the middle stretches. A scaled border of 20 in 200
        // pixels cuts at 0.1, while 16 of a sprite's 64 texels cut at 0.25.
        const float xs[4] = {0, l / w, 1 - r / w, 1}, ys[4] = {0, bo / h, 1 - tp / h, 1};
        const float us[4] = {0, b.left / sprite->rect.width, 1 - b.right / sprite->rect.width, 1};
        const float vs[4] = {0, b.bottom / sprite->rect.height, 1 - b.top / sprite->rect.height, 1};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // A side without a border, or a middle squeezed away, leaves an empty column or
                // row.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                SDL_FPoint p[4] = {pos(xs[i], ys[j]), pos(xs[i], ys[j + 1]), pos(xs[i + 1], ys[j + 1]),
                                   pos(xs[i + 1], ys[j])};
                SDL_FPoint t[4] = {uv(us[i], vs[j]), uv(us[i], vs[j + 1]), uv(us[i + 1], vs[j + 1]),
                                   uv(us[i + 1], vs[j])};
                Quad(tex, p, t, c);
            }
        return;
    }
    SDL_FPoint p[4] = {pos(0, 0), pos(0, 1), pos(1, 1), pos(1, 0)};
    SDL_FPoint t[4] = {uv(0, 0), uv(0, 1), uv(1, 1), uv(1, 0)};
    Quad(tex, p, t, c);
}

// Lays out in the label's local units in three passes: split the runs into measured words, assign
// them to lines, then place and draw. Alignment needs the finished line widths and total height,
// so nothing is drawn before the second pass ends.
void UiDrawer::DrawText(const eng::UiDrawItem& item) {
    const eng::Text& text = *item.text;
    if (text.text().empty()) return;
    eng::Rect rect = text.rectTransform().rect();
    Frame f = FrameOf(item, height_);
    float edgeW = std::sqrt(Vec3::Dot(f.ex, f.ex));
    float edgeH = std::sqrt(Vec3::Dot(f.ey, f.ey));
    // A label without area (or scaled to nothing) has nowhere to lay out its words.
    if (!(rect.width > 0) || !(rect.height > 0) || !(edgeH > 0)) return;
    // Fonts are measured at their final pixel size and divided back by this. A label 200 units
    // wide shown 300 pixels wide has a scale of 1.5, so size 20 is set at 30 pixels.
    float scale = edgeW / rect.width;  // screen px per local unit
    if (!(scale > 0.01f)) return;
    float localW = rect.width, localH = rect.height;

    // Words with their styles, measured in local units.
    words_.clear();
    // These live outside the callback so that a space or break at the end of one run still applies
    // to the first word of the next. Where a style changes inside a word, the parts become
    // separate words with no gap between them.
    bool pendingBreak = false, pendingSpace = false;
    text.ForEachRun([&](std::string_view run, const eng::TextStyle& st) {
        std::size_t i = 0;
        while (i < run.size()) {
            if (run[i] == '\n') {
                pendingBreak = true;
                ++i;
                continue;
            }
            if (run[i] == ' ') {
                pendingSpace = true;
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < run.size() && run[j] != ' ' && run[j] != '\n') ++j;
            // Leaves this run; later runs stop here too at their first word.
            if (words_.size() == words_.capacity()) return;
            Word w;
            // A view, not a copy: the characters have to stay in place until the drawing loop
            // below is done with them.
            w.text = run.substr(i, j - i);
            w.style = st;
            w.px = std::max(4, static_cast<int>(std::lround(static_cast<float>(st.size) * scale)));
            Vec2 m = fonts_.Measure(w.text, w.px, st.bold);
            w.w = m.x / scale;
            w.h = m.y / scale * text.lineSpacing();
            w.newline = pendingBreak;
            w.spaceBefore = pendingSpace;
            pendingBreak = pendingSpace = false;
            words_.push_back(w);
            i = j;
        }
    });
    if (words_.empty()) return;
    // Greedy line breaking.
    lineHeights_.clear();
    lineWidths_.clear();
    float x = 0;
    int line = 0;
    // The first line exists before any word is placed, so back() is valid from the start.
    lineHeights_.push_back(0);
    lineWidths_.push_back(0);
    for (std::size_t k = 0; k < words_.size(); ++k) {
        Word& w = words_[k];
        float space = fonts_.Measure(" ", w.px, w.style.bold).x / scale;
        float gap = (x > 0 && w.spaceBefore) ? space : 0;
        // A word at the start of a line does not wrap, so one wider than the label stands alone
        // and sticks out. Half a unit of slack absorbs rounding: in a width of 100, a line ending
        // at 100.4 fits and one ending at 101 wraps.
        if (w.newline || (x > 0 && x + gap + w.w > localW + 0.5f)) {
            ++line;
            x = 0;
            gap = 0;
            if (lineHeights_.size() < lineHeights_.capacity()) {
                lineHeights_.push_back(0);
                lineWidths_.push_back(0);
            } else {
                break;
            }
        }
        w.x = x + gap;
        w.line = line;
        x = w.x + w.w;
        // The tallest word sets the line's height. The width ends at the last word, so trailing
        // spaces do not shift centred or right-aligned text.
        lineHeights_.back() = std::max(lineHeights_.back(), w.h);
        lineWidths_.back() = x;
    }
    float total = 0;
    for (float h : lineHeights_) total += h;
    // The alignment counts row by row: 5 gives 5 % 3 = 2 and 5 / 3 = 1, right and middle.
    int align = static_cast<int>(text.alignment());
    int hAlign = align % 3, vAlign = align / 3;  // 0 upper/left, 1 middle/center, 2 lower/right
    // Heights count up from the label's bottom. Centring 40 units of text in 100 puts its top at
    // 70 and its end at 30.
    float top = vAlign == 0 ? localH : vAlign == 1 ? 0.5f * (localH + total) : total;
    float lineTop = top;
    int current = -1;
    float offsetX = 0;
    const Word* previous = nullptr;
    for (const Word& w : words_) {
        if (w.line >= static_cast<int>(lineHeights_.size())) break;
        while (current < w.line) {
            ++current;
            if (current > 0) lineTop -= lineHeights_[static_cast<std::size_t>(current - 1)];
            float lw = lineWidths_[static_cast<std::size_t>(current)];
            offsetX = hAlign == 0 ? 0 : hAlign == 1 ? 0.5f * (localW - lw) : localW - lw;
        }
        if (w.style.mark.a > 0) {
            // The highlight spans the line's height, and the space before the
            // word when the word before it carries the same mark.
            const bool joined = previous && previous->line == w.line && previous->style.mark == w.style.mark;
            const float mx0 = offsetX + (joined ? previous->x + previous->w : w.x), mx1 = offsetX + w.x + w.w;
            const float lh = lineHeights_[static_cast<std::size_t>(current)];
            const float u0 = mx0 / localW, u1 = mx1 / localW, v0 = (lineTop - lh) / localH, v1 = lineTop / localH;
            eng::Color mc = w.style.mark;
            // The mark's colour comes from its tag, so the groups' alpha is applied here as it is
            // for the glyphs.
            mc.a *= item.groupAlpha;
            SDL_FPoint p[4] = {f.At(u0, v0), f.At(u0, v1), f.At(u1, v1), f.At(u1, v0)};
            // Nothing is sampled without a texture, but Quad's upright test reads these too, and
            // they have to pass for the fast fill.
            SDL_FPoint t[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
            Quad(nullptr, p, t, ToSdl(mc));
        }
        // Set before the texture check, so a word that has no texture still joins its mark to the
        // next one.
        previous = &w;
        TextTexture tt = texts_.Get(w.text, w.px, w.style.bold, w.style.italic);
        if (!tt.texture) continue;
        float lh = lineHeights_[static_cast<std::size_t>(current)];
        float tw = static_cast<float>(tt.w) / scale, th = static_cast<float>(tt.h) / scale;
        // A word lower than its line is centred in it: 20 units in a line of 30 start 5 below the
        // line's top.
        float x0 = offsetX + w.x, y1 = lineTop - (lh - w.h) * 0.5f, y0 = y1 - th;
        float u0 = x0 / localW, u1 = (x0 + tw) / localW, v0 = y0 / localH, v1 = y1 / localH;
        // Run colours come from the tags; the groups' alpha above still applies.
        eng::Color col = w.style.color;
        col.a *= item.groupAlpha;
        SDL_FPoint p[4] = {f.At(u0, v0), f.At(u0, v1), f.At(u1, v1), f.At(u1, v0)};
        // The text's first row is its top, so v is 0 at the upper corners.
        SDL_FPoint t[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        Quad(tt.texture, p, t, ToSdl(col));
    }
}

}  // namespace ba::sdl
