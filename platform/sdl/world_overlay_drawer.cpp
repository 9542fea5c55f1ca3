/*
 * Turns tracers and world bars into one list of coloured screen-space triangles and hands it to
 * SDL in a single call. Draw empties the list, adds streaks and flashes, then the bars, so bars
 * cover tracers where they overlap. Sizes come from world metres through the view's scale at the
 * item's depth, with pixel minimums that keep far items visible. Quad and Disc ask Room first and
 * leave a shape out whole when the reserved space is full.
 */
#include "platform/sdl/world_overlay_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/tracers.h"
#include "engine/render/world_bar.h"

namespace ba::sdl {

namespace {

// Enough for 8192 triangles, so 4096 quads or 1024 discs. Room checks against the capacity
// reserved from this, which keeps the vector from growing mid-frame.
constexpr std::size_t kMaxVertices = 24 * 1024;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(eng::Clamp01(v) * 255.0f + 0.5f); }
SDL_Color ToSdl(eng::Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Green when healthy, through yellow, to red when nearly dead.
eng::Color HealthColor(float f) {
    const eng::Color full{0.3f, 0.9f, 0.35f, 1}, half{1.0f, 0.85f, 0.2f, 1}, low{1.0f, 0.25f, 0.2f, 1};
    // Both branches give the yellow at f = 0.5, so the colour never jumps; 0.75 lies midway
    // between yellow and green.
    return f > 0.5f ? eng::Color::Lerp(half, full, (f - 0.5f) * 2.0f) : eng::Color::Lerp(low, half, f * 2.0f);
}

}  // namespace

WorldOverlayDrawer::WorldOverlayDrawer() { verts_.reserve(kMaxVertices); }

void WorldOverlayDrawer::Quad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color ca, SDL_Color cb) {
    if (!Room(6)) return;
    // a and b take colour ca, c and d colour cb (a tracer fades along its length).
    verts_.push_back({a, ca, {0, 0}});
    verts_.push_back({b, ca, {0, 0}});
    verts_.push_back({c, cb, {0, 0}});
    verts_.push_back({a, ca, {0, 0}});
    verts_.push_back({c, cb, {0, 0}});
    verts_.push_back({d, cb, {0, 0}});
}

void WorldOverlayDrawer::Disc(SDL_FPoint centre, float radius, SDL_Color color) {
    constexpr int kSides = 8;
    if (!Room(kSides * 3)) return;
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 2.0f * eng::kPi * static_cast<float>(i) / kSides;
        const float a1 = 2.0f * eng::kPi * static_cast<float>(i + 1) / kSides;
        verts_.push_back({centre, color, {0, 0}});
        verts_.push_back({{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)}, color, {0, 0}});
        verts_.push_back({{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)}, color, {0, 0}});
    }
}

void WorldOverlayDrawer::Draw(SDL_Renderer* renderer, const ViewParams& view, double now) {
    verts_.clear();

    for (const eng::Tracer& t : eng::Tracers::All()) {
        const float p = eng::Tracers::Progress(t, now);
        if (p < 0 || p > 1.25f) continue;
        SDL_FPoint from{}, to{};
        float dFrom = 0, dTo = 0;
        // If ToScreen fails for either end, the whole tracer is left out, flash included.
        if (!ToScreen(view, t.from, &from, &dFrom) || !ToScreen(view, t.to, &to, &dTo)) continue;
        // The streak spans at most half the path, and its tail keeps moving after the head lands:
        // p 0.3 covers 0 to 0.3, p 0.8 covers 0.3 to 0.8, p 1.2 covers 0.7 to 1.
        const float head = std::min(p, 1.0f), tail = std::max(0.0f, p - 0.5f);
        if (tail < 1.0f) {
            const SDL_FPoint h{from.x + (to.x - from.x) * head, from.y + (to.y - from.y) * head};
            const SDL_FPoint tl{from.x + (to.x - from.x) * tail, from.y + (to.y - from.y) * tail};
            const float dx = h.x - tl.x, dy = h.y - tl.y, len = std::sqrt(dx * dx + dy * dy);
            // Also keeps the divisions by len below away from zero when both ends meet on screen.
            if (len > 0.5f) {
                // 8 cm thick in the world, never thinner than 2 pixels.
                const float half = 0.5f * std::max(2.0f, 0.08f * PixelsPerMetre(view, 0.5f * (dFrom + dTo)));
                const float nx = -dy / len * half, ny = dx / len * half;
                eng::Color faded = t.color;
                faded.a *= 0.15f;
                // Tail corners go first to take the faded colour, head corners last for the full
                // one.
                Quad({tl.x + nx, tl.y + ny}, {tl.x - nx, tl.y - ny}, {h.x - nx, h.y - ny}, {h.x + nx, h.y + ny},
                     ToSdl(faded), ToSdl(t.color));
            }
        }
        // The hit: a short flash where the shot lands.
        if (p >= 0.8f) {
            // Falls from 1 at p 0.8 to 0 at p 1.25, where the loop stops drawing the tracer; p 1.0
            // gives about 0.56.
            const float k = 1.0f - (p - 0.8f) / 0.45f;
            eng::Color flash = eng::Color::Lerp(t.color, eng::Color::White(), 0.6f);
            flash.a *= std::max(0.0f, k);
            Disc(to, std::max(3.0f, 0.28f * PixelsPerMetre(view, dTo)), ToSdl(flash));
        }
    }

    for (const eng::WorldBar* bar : eng::RenderWorld::WorldBars()) {
        if (!bar->isVisible()) continue;
        SDL_FPoint c{};
        float depth = 0;
        if (!ToScreen(view, bar->transform().position() + bar->offset, &c, &depth)) continue;
        const float ppm = PixelsPerMetre(view, depth);
        const float w = std::max(10.0f, bar->width * ppm), h = std::max(3.0f, bar->height * ppm);
        const float x0 = c.x - w * 0.5f, y0 = c.y - h * 0.5f, f = eng::Clamp01(bar->fraction);
        const SDL_Color back = ToSdl(bar->back), fill = ToSdl(HealthColor(f));
        const float pad = 1.0f;
        // The back must precede the fill, as a batch is painted in order; it sticks out one pixel
        // on each side as a border.
        Quad({x0 - pad, y0 - pad}, {x0 - pad, y0 + h + pad}, {x0 + w + pad, y0 + h + pad}, {x0 + w + pad, y0 - pad},
             back, back);
        if (f > 0) Quad({x0, y0}, {x0, y0 + h}, {x0 + w * f, y0 + h}, {x0 + w * f, y0}, fill, fill);
    }

    if (!verts_.empty()) {
        // Without a texture, SDL_RenderGeometry blends by the renderer's draw mode, so the alpha
        // of tails and flashes depends on this call.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
    }
}

}  // namespace ba::sdl
