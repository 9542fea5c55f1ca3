/*
 * Draws the game's interface sprites in code, so that the UI has artwork even where no image was
 * supplied. RegisterArtwork reads names and colours from the "ui" JSON, chooses a painter by name
 * and hands it to Paint, which asks it for a colour at the centre of each pixel and registers the
 * result as a sprite. A painter stacks layers from back to front: a signed distance gives the
 * shape, Cover turns it into edge coverage, and Over blends it on. Sprites that already hold a
 * real drawing are left alone, so other art has to be registered before this runs.
 */
#include "src/art/artwork.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"

namespace ba {

using eng::Color;

namespace {

// Texture side in pixels. Cover derives its edge width from it too, so a texture painted at
// another size gets an edge wider or narrower than one pixel.
constexpr int kSize = 128;

// Shapes as signed distances in a unit square centred at 0 (negative inside).
float Circle(float x, float y, float r) { return std::sqrt(x * x + y * y) - r; }
// hw and hh are half extents with the corners included, so r must not exceed the smaller of them.
float RoundedBox(float x, float y, float hw, float hh, float r) {
    float qx = std::fabs(x) - hw + r, qy = std::fabs(y) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
// r reaches to the corners, not the sides: six sides with r 0.96 have their flat edges at 0.96 *
// cos(30°) = 0.83. One corner lies at angle rot.
float Polygon(float x, float y, int n, float r, float rot) {
    float a = std::atan2(y, x) - rot;
    float seg = 2 * eng::kPi / static_cast<float>(n);
    // Folds the angle into one sector centred on a side, so a single edge stands for all n. The
    // second fmod is needed because fmod keeps the sign of a negative atan2 result.
    a = std::fmod(std::fmod(a, seg) + seg, seg) - seg / 2;
    return std::sqrt(x * x + y * y) * std::cos(a) - r * std::cos(seg / 2);
}
// Compares the radius with a limit that varies by angle, so this is not a true distance: edges on
// steep flanks come out less evenly smoothed.
float Star(float x, float y, int points, float outer, float inner) {
    float a = std::atan2(y, x) + eng::kPi / 2;
    float seg = 2 * eng::kPi / static_cast<float>(points);
    float t = std::fabs(std::fmod(std::fmod(a, seg) + seg, seg) / seg - 0.5f) * 2;  // 1 at the tips
    // Squaring t narrows the points: halfway to a tip, a star of 0.5 and 0.24 reaches only 0.24 +
    // 0.26 * 0.25 = 0.305.
    float r = inner + (outer - inner) * t * t;
    return std::sqrt(x * x + y * y) - r;
}

// One unit is 64 pixels, so coverage is 0.5 on the outline, 1 from half a pixel inside (d =
// -1/128) and 0 from half a pixel outside.
float Cover(float d) { return eng::Clamp01(0.5f - d * kSize * 0.5f); }  // one-pixel smooth edge

// Source-over blending with colours not premultiplied by alpha. Over a clear pixel the result
// keeps the source's exact colour, so soft outer edges get no dark fringe.
Color Over(Color dst, Color src, float a) {
    a *= src.a;
    float out = a + dst.a * (1 - a);
    // Both layers are clear here; mix would divide by zero.
    if (out <= 0) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / out; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), out};
}

// k below 1 darkens and above 1 lightens. Channels stop at 1, so a strong lightening can shift the
// hue; alpha is kept.
Color Shade(Color c, float k) { return {eng::Clamp01(c.r * k), eng::Clamp01(c.g * k), eng::Clamp01(c.b * k), c.a}; }

using Painter = std::function<Color(float x, float y)>;

void Paint(const std::string& name, const Painter& paint, float border = 0, int w = kSize, int h = kSize) {
    eng::Texture* tex = eng::Texture::Create("art/" + name, w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            // Centred coordinates, y up, the shorter side spanning [-1, 1].
            float s = 2.0f / static_cast<float>(std::min(w, h));
            // Sampling at pixel centres keeps shapes symmetric: columns 0 and 127 of 128 land on
            // -0.992 and +0.992.
            float x = (static_cast<float>(px) + 0.5f - static_cast<float>(w) * 0.5f) * s;
            float y = (static_cast<float>(py) + 0.5f - static_cast<float>(h) * 0.5f) * s;
            tex->SetPixel(px, py, paint(x, y));
        }
    // The border is in texture pixels and the same on all four sides.
    eng::Sprite::Create(name, tex, eng::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)},
                        eng::SpriteBorder{border, border, border, border});
}

// The painters capture their arguments by value, so they stay valid after the function that made
// them returns.
Painter Badge(Color c, int rank) {
    return [c, rank](float x, float y) {
        Color out{0, 0, 0, 0};
        out = Over(out, Shade(c, 0.55f), Cover(Polygon(x, y, 6, 0.96f, eng::kPi / 6)));
        out = Over(out, c, Cover(Polygon(x, y, 6, 0.82f, eng::kPi / 6)));
        out = Over(out, Shade(c, 1.25f), Cover(Polygon(x, y - 0.05f, 6, 0.55f, eng::kPi / 6)) * 0.35f);
        // Rank 0 gives a triangle-like star and rank 4 seven points; the floor of 3 covers a
        // negative suffix.
        int points = std::max(3, 3 + rank);
        out = Over(out, Color{1, 1, 1, 0.95f}, Cover(Star(x, y, points, 0.5f, 0.24f)));
        return out;
    };
}

Painter Plate(Color c) {
    return [c](float x, float y) {
        Color out{0, 0, 0, 0};
        out = Over(out, Shade(c, 0.6f), Cover(RoundedBox(x, y, 0.98f, 0.98f, 0.3f)));
        out = Over(out, c, Cover(RoundedBox(x, y, 0.88f, 0.88f, 0.24f)));
        out = Over(out, Shade(c, 1.2f), Cover(RoundedBox(x, y - 0.45f, 0.88f, 0.1f, 0.1f)) * 0.5f);
        return out;
    };
}

Painter Banner(Color c) {
    return [c](float x, float y) {
        Color out{0, 0, 0, 0};
        float inside = Cover(RoundedBox(x, y, 0.98f, 0.98f, 0.12f));
        // Adding 4 keeps x + y positive across the square, so the diagonal stripes do not mirror
        // about the centre. Each stripe is 0.25 wide in x + y.
        bool stripe = std::fmod(std::fabs(x + y + 4.0f), 0.5f) < 0.25f;
        out = Over(out, stripe ? c : Shade(c, 0.8f), inside);
        out = Over(out, Shade(c, 1.5f), Cover(std::fabs(RoundedBox(x, y, 0.92f, 0.92f, 0.1f)) - 0.03f));
        return out;
    };
}

Painter RankIcon(Color c, int rank) {
    return [c, rank](float x, float y) {
        Color out{0, 0, 0, 0};
        out = Over(out, Shade(c, 0.6f), Cover(Circle(x, y, 0.96f)));
        out = Over(out, c, Cover(Circle(x, y, 0.8f)));
        // One chevron per rank step, stacked.
        int n = std::clamp(rank, 1, 5);
        for (int i = 0; i < n; ++i) {
            // Spreads n centres evenly over a height of 0.9, then lowers them a little: rank 3
            // gives -0.38, -0.08 and 0.22.
            float cy = -0.45f + 0.9f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.08f;
            // The arms peak 0.15 above cy at x = 0 and slope down to 0.12 below it at the cut-off
            // of 0.45.
            float d = std::fabs(y - cy - (0.25f - std::fabs(x)) * 0.6f) - 0.05f;
            if (std::fabs(x) < 0.45f) out = Over(out, Color{1, 1, 1, 0.95f}, Cover(d));
        }
        return out;
    };
}

Painter Nuke(Color c, bool ready) {
    return [c, ready](float x, float y) {
        Color out{0, 0, 0, 0};
        Color ring = ready ? Color{1.0f, 0.85f, 0.2f, 1} : Shade(c, 0.6f);
        out = Over(out, ring, Cover(Circle(x, y, 0.98f)));
        out = Over(out, c, Cover(Circle(x, y, 0.84f)));
        // Trefoil: three blades between 0.22 and 0.68, and a hub.
        float a = std::atan2(y, x) + eng::kPi / 2;
        float seg = 2 * eng::kPi / 3;
        // Angle within one 120° sector; a blade fills the first 60° and the rest is the gap.
        float m = std::fmod(std::fmod(a, seg) + seg, seg);
        float r = std::sqrt(x * x + y * y);
        bool blade = m < seg / 2 && r > 0.24f && r < 0.66f;
        Color mark = ready ? Color{0.1f, 0.1f, 0.1f, 1} : Color{0.15f, 0.15f, 0.15f, 0.8f};
        if (blade) out = Over(out, mark, 1);
        out = Over(out, mark, Cover(Circle(x, y, 0.14f)));
        return out;
    };
}

Painter PauseIcon(Color c) {
    return [c](float x, float y) {
        Color out{0, 0, 0, 0};
        out = Over(out, Shade(c, 0.55f), Cover(Circle(x, y, 0.98f)));
        out = Over(out, c, Cover(Circle(x, y, 0.84f)));
        const float bars =
            std::min(RoundedBox(x - 0.22f, y, 0.11f, 0.42f, 0.05f), RoundedBox(x + 0.22f, y, 0.11f, 0.42f, 0.05f));
        out = Over(out, Color{1, 1, 1, 0.95f}, Cover(bars));
        return out;
    };
}

// A radar's sweep: a quarter of a disc, brightest on its leading edge and
// fading behind it, with a rim.
Painter Sweep(Color c) {
    return [c](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        float a = std::atan2(y, x);  // the leading edge lies along +x; the trail behind it, anticlockwise
        // Without this the lower half would have negative angles, which pass the test below and
        // give a trail above 1.
        if (a < 0) a += 2 * eng::kPi;
        // Falls from 1 to 0 over 90°. It is squared below, so halfway, at 45°, the alpha is 0.25 *
        // 0.9 = 0.225 of the colour's own.
        const float trail = a < eng::kPi / 2 ? 1.0f - a / (eng::kPi / 2) : 0.0f;
        const float inside = Cover(Circle(x, y, 0.98f));
        Color out{c.r, c.g, c.b, c.a * inside * trail * trail * 0.9f};
        out = Over(out, c, Cover(std::fabs(r - 0.96f) - 0.02f) * 0.6f);
        return out;
    };
}

Painter Ring(Color c) {
    // A band 0.12 to each side of radius 0.86, so it spans 0.74 to 0.98.
    return [c](float x, float y) { return Color{c.r, c.g, c.b, c.a * Cover(std::fabs(Circle(x, y, 0.86f)) - 0.12f)}; };
}

// Rays: twelve soft spokes from the middle, for a burst behind an emblem.
Painter Rays(Color c) {
    return [c](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        const float a = std::atan2(y, x);
        // The absolute cosine peaks every 30°, hence twelve spokes; the sixth power thins them, to
        // about 0.42 at 5° off a peak.
        const float spoke = std::pow(std::fabs(std::cos(6.0f * a)), 6.0f);
        // Fades in over the inner quarter, where the spokes would merge into a blob, and out to
        // nothing at radius 1.
        const float fade = eng::Clamp01(1.0f - r) * eng::Clamp01(r * 4.0f);
        return Color{c.r, c.g, c.b, c.a * spoke * fade};
    };
}

Painter Disc(Color c) {
    return [c](float x, float y) { return Color{c.r, c.g, c.b, c.a * Cover(Circle(x, y, 0.98f))}; };
}

Painter Hand(Color c) {
    return [c](float x, float y) {
        Color out{0, 0, 0, 0};
        // An index finger pointing up from a fist, thumb to the side, outlined.
        auto shape = [&](float grow) {
            // grow widens the half extents and the corner radius together, so the outline pass at
            // 0.06 surrounds the fill evenly.
            float finger = RoundedBox(x + 0.32f, y - 0.3f, 0.15f + grow, 0.6f + grow, 0.15f + grow);
            float fist = RoundedBox(x - 0.05f, y + 0.45f, 0.52f + grow, 0.4f + grow, 0.22f + grow);
            float thumb = RoundedBox(x - 0.58f, y + 0.3f, 0.2f + grow, 0.13f + grow, 0.13f + grow);
            return std::min(std::min(finger, fist), thumb);
        };
        out = Over(out, Shade(c, 0.35f), Cover(shape(0.06f)));
        out = Over(out, c, Cover(shape(0.0f)));
        return out;
    };
}

Painter Cheer(Color c, int i) {
    return [c, i](float x, float y) {
        Color out{0, 0, 0, 0};
        out = Over(out, Shade(c, 0.6f), Cover(Star(x, y, 8 + 2 * i, 0.98f, 0.62f)));
        out = Over(out, c, Cover(Star(x, y, 8 + 2 * i, 0.86f, 0.54f)));
        out = Over(out, Color{1, 1, 1, 0.9f}, Cover(Circle(x, y, 0.3f)));
        return out;
    };
}

Painter ConsoleIcon(Color c, char mark) {
    return [c, mark](float x, float y) {
        Color out{0, 0, 0, 0};
        out = Over(out, c, Cover(Circle(x, y, 0.9f)));
        // Far outside any shape: an unknown mark has zero coverage and leaves a plain disc.
        float d = 1;
        if (mark == '!') d = std::min(RoundedBox(x, y - 0.15f, 0.1f, 0.4f, 0.08f), Circle(x, y + 0.5f, 0.12f));
        if (mark == 'i') d = std::min(RoundedBox(x, y + 0.15f, 0.1f, 0.4f, 0.08f), Circle(x, y - 0.5f, 0.12f));
        if (mark == 'x') {
            // Distances to the two diagonals, each a bar 0.2 wide; min joins them and max trims
            // their ends to a circle.
            float a = std::fabs(x - y) / 1.4142f - 0.1f, b = std::fabs(x + y) / 1.4142f - 0.1f;
            d = std::max(std::min(a, b), Circle(x, y, 0.55f));
        }
        out = Over(out, Color{1, 1, 1, 1}, Cover(d));
        return out;
    };
}

// The number after the last underscore: "icon_3" gives 3. No underscore, no leading number
// ("nuke_idle") or one too large for int gives 0.
int Suffix(const std::string& name) {
    auto u = name.find_last_of('_');
    if (u == std::string::npos) return 0;
    try {
        return std::stoi(name.substr(u + 1));
    } catch (...) { return 0; }
}

Color ReadColour(const nlohmann::json& j, Color fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    // One entry that is not a number rejects the whole colour, even past the fourth.
    for (const auto& v : j)
        if (!v.is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

}  // namespace

namespace {
// A texture of one colour carries no drawing: a stand-in swatch.
bool IsSwatch(const eng::Sprite& s) {
    // A sprite without a texture counts as a swatch, and so does one with no pixels: all_of is
    // true on an empty range and px[0] is not read.
    if (!s.texture) return true;
    auto px = s.texture->pixels();
    return std::all_of(px.begin(), px.end(), [&](const eng::Rgba8& p) { return p == px[0]; });
}
}  // namespace

int RegisterArtwork() {
    int made = 0;
    // border: plates and banners stretch to any shape with their rounded corners kept.
    auto make = [&](const std::string& name, const Painter& p, float border = 0) {
        // Only sprites painted here are counted, so the return value leaves out those skipped.
        if (const eng::Sprite* s = eng::Sprite::Find(name); s && !IsSwatch(*s)) return;
        Paint(name, p, border);  // a swatch is repainted in place: images showing it get the drawing
        ++made;
    };
    // Stays empty when there is no "ui" resource or it has no sprites object; the fixed shapes at
    // the end are still made.
    nlohmann::json table = nlohmann::json::object();
    if (eng::Resources::Find("ui")) {
        auto ui = eng::Resources::LoadJson("ui");
        if (ui && ui.value.contains("sprites") && ui.value["sprites"].is_object()) table = ui.value["sprites"];
    }
    for (const auto& [name, colour] : table.items()) {
        // A malformed colour becomes white rather than dropping the sprite.
        Color c = ReadColour(colour, Color::White());
        int n = Suffix(name);
        if (name.rfind("badge_", 0) == 0) make(name, Badge(c, n));
        else if (name.rfind("input_", 0) == 0) make(name, Plate(c), 34);
        else if (name.rfind("vs_", 0) == 0) make(name, Banner(c), 20);
        else if (name.rfind("icon_", 0) == 0) make(name, RankIcon(c, n));
        else if (name == "nuke_idle") make(name, Nuke(c, false));
        else if (name == "nuke_ready") make(name, Nuke(c, true));
        else if (name == "hand") make(name, Hand(c));
        else if (name == "pause") make(name, PauseIcon(c));
        else if (name == "circle") make(name, Disc(c));
        else if (name == "sweep") make(name, Sweep(c));
        else if (name == "ring") make(name, Ring(c));
        else if (name == "rays") make(name, Rays(c));  // round images tint it: dots, emblems, fills
        else if (name.rfind("cheer_", 0) == 0) make(name, Cheer(c, n));
        else make(name, Plate(c), 34);
    }
    // Plain white shapes for images that want a round or ringed look, tinted by their colour.
    make("circle", [](float x, float y) { return Color{1, 1, 1, Cover(Circle(x, y, 0.98f))}; });
    // These come after the table, so a ring or circle already drawn in a colour from there is kept
    // and white is only the default.
    make("ring", Ring(Color::White()));
    make("console_log", ConsoleIcon({0.35f, 0.55f, 0.85f, 1}, 'i'));
    make("console_warning", ConsoleIcon({0.95f, 0.7f, 0.1f, 1}, '!'));
    make("console_error", ConsoleIcon({0.85f, 0.2f, 0.2f, 1}, 'x'));
    return made;
}

}  // namespace ba
