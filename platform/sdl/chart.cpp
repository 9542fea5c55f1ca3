/*
 * Draws a page of chart panels without a window and saves it as a PNG. WriteChartPng makes a
 * surface at twice the page size, lets a PanelPainter lay out and draw each panel, then shrinks
 * the result, which smooths the edges. Painter is the one layer that knows about the enlargement:
 * callers pass page pixels and it multiplies by kScale. A panel's layout must be settled before
 * drawing starts, since X and Y map data values through the plot's edges.
 */
#include "platform/sdl/chart.h"

#include <SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/sdl/fonts.h"
#include "platform/sdl/screenshot.h"

namespace ba::sdl {

namespace {

constexpr float kScale = 2;  // drawn at twice the size, then scaled down
constexpr float kPi = 3.14159265f;
const ChartColor kInk{40, 40, 48};
const ChartColor kGrey{110, 110, 120};
const ChartColor kGrid{225, 225, 232};

struct Point {
    float x = 0, y = 0;
};

enum class Align { Start, Middle, End };

// Drawing in page pixels; everything is scaled by kScale on the way in.
class Painter {
public:
    // Borrows the renderer and the fonts, and both must outlive it.
    Painter(SDL_Renderer* r, Fonts& fonts) : r_(r), fonts_(fonts) {}

    void Fill(float x, float y, float w, float h, ChartColor c) {
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        const SDL_FRect rect{x * kScale, y * kScale, w * kScale, h * kScale};
        SDL_RenderFillRectF(r_, &rect);
    }

    // The border lies inside the given rectangle, so a frame never grows past the box it outlines.
    void Frame(float x, float y, float w, float h, float width, ChartColor c) {
        Fill(x, y, w, width, c);
        Fill(x, y + h - width, w, width, c);
        Fill(x, y, width, h, c);
        Fill(x + w - width, y, width, h, c);
    }

    // Takes the corners in threes, one triangle for each three, with no index list. The vertex
    // buffer is a member so that its memory is used again from call to call.
    void Triangles(const std::vector<Point>& corners, ChartColor c) {
        verts_.clear();
        for (const Point& p : corners) {
            SDL_Vertex v{};
            v.position = {p.x * kScale, p.y * kScale};
            v.color = {c.r, c.g, c.b, c.a};
            verts_.push_back(v);
        }
        if (!verts_.empty())
            SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
    }

    // The corners must go round the outline in order, because the shape is split along the line
    // from a to c.
    void Quad(Point a, Point b, Point c, Point d, ChartColor color) { Triangles({a, b, c, a, c, d}, color); }

    void Segment(Point a, Point b, float width, ChartColor c) {
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        // A segment without length has no direction, and the division below would be by zero.
        if (len <= 0) return;
        // The normal, scaled to half the width, pushes the corners out to both sides. From (0,0)
        // to (10,0) with width 2 it is (0,1), giving a box from y -1 to y 1. The ends are cut
        // square at the two points.
        const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
        Quad({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}, c);
    }

    // Approximates the circle by 24 triangles that meet in the centre.
    void Disc(Point centre, float radius, ChartColor c) {
        const int n = 24;
        std::vector<Point> fan;
        for (int i = 0; i < n; ++i) {
            const float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
            fan.push_back(centre);
            fan.push_back({centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)});
            fan.push_back({centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)});
        }
        Triangles(fan, c);
    }

    // Joined segments; dashed: 12 on, 8 off along the way.
    void Polyline(const std::vector<Point>& pts, float width, ChartColor c, bool dashed) {
        if (pts.size() < 2) return;
        if (!dashed) {
            for (std::size_t i = 1; i < pts.size(); ++i) Segment(pts[i - 1], pts[i], width, c);
            // Segments end square, so a bend would show a notch on its outer side. A disc as wide
            // as the line fills it, and the two outer ends stay square.
            for (std::size_t i = 1; i + 1 < pts.size(); ++i) Disc(pts[i], width / 2, c);  // round joins
            return;
        }
        const float on = 12, off = 8;
        // Carried over from segment to segment, so that the dashes keep their rhythm round corners
        // and across closely spaced points.
        float phase = 0;  // distance into the current on+off period
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const Point a = pts[i - 1], b = pts[i];
            const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
            float at = 0;
            while (at < len) {
                // Goes to whichever comes first, the end of the dash or gap or the end of the
                // segment. A 30 long segment starting at phase 0 draws 0 to 12, skips to 20, draws
                // 20 to 30 and leaves phase 10, so the next segment draws 2 more before its gap.
                // Points that coincide never enter the loop.
                const float step = phase < on ? std::min(on - phase, len - at) : std::min(on + off - phase, len - at);
                if (phase < on) {
                    const float t0 = at / len, t1 = (at + step) / len;
                    Segment({a.x + dx * t0, a.y + dy * t0}, {a.x + dx * t1, a.y + dy * t1}, width, c);
                }
                at += step;
                phase = std::fmod(phase + step, on + off);
            }
        }
    }

    Point Measure(const std::string& text, int px, bool bold) {
        // Measured at the enlarged font size that Text uses and then divided, so that layout and
        // drawing agree.
        const eng::Vec2 m = fonts_.Measure(text, static_cast<int>(std::lround(px * kScale)), bold);
        return {m.x / kScale, m.y / kScale};
    }

    // Text with its box aligned to (x, y); upright: turned a quarter to the left.
    void Text(const std::string& text, int px, bool bold, float x, float y, ChartColor c, Align h, Align v,
              bool upright = false) {
        if (text.empty()) return;
        TTF_Font* font = fonts_.Get(static_cast<int>(std::lround(px * kScale)), bold);
        if (!font) return;
        // The glyphs are rendered white because the colour and alpha set on the texture multiply
        // the pixels, and white takes on the wanted colour exactly.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
        const float w = static_cast<float>(s->w), hgt = static_cast<float>(s->h);
        // The size was copied just before, so the surface can go whether or not the texture was
        // made.
        SDL_FreeSurface(s);
        if (!t) return;
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        // The box as it stands on the page (turned: height and width swap).
        const float bw = upright ? hgt : w, bh = upright ? w : hgt;
        const float sx = x * kScale, sy = y * kScale;
        // Start, Middle and End put the box's left edge, its middle or its right edge at x. The
        // next line does the same for y, from top to bottom.
        const float left = h == Align::Start ? sx : h == Align::Middle ? sx - bw / 2 : sx - bw;
        const float top = v == Align::Start ? sy : v == Align::Middle ? sy - bh / 2 : sy - bh;
        // SDL turns a texture about the centre of its target, so the unturned rectangle is centred
        // on the box. An upright text of 100 by 20 with its 20 by 100 box at (0,0) gets the target
        // (-40, 40, 100, 20), which covers the box once turned.
        const SDL_FRect dst{left + bw / 2 - w / 2, top + bh / 2 - hgt / 2, w, hgt};
        SDL_RenderCopyExF(r_, t, nullptr, &dst, upright ? -90.0 : 0.0, nullptr, SDL_FLIP_NONE);
        SDL_DestroyTexture(t);
    }

    void Clip(float x, float y, float w, float h) {
        // Clip rectangles are whole pixels, so fractions are cut off here.
        const SDL_Rect rect{static_cast<int>(x * kScale), static_cast<int>(y * kScale), static_cast<int>(w * kScale),
                            static_cast<int>(h * kScale)};
        SDL_RenderSetClipRect(r_, &rect);
    }
    void Unclip() { SDL_RenderSetClipRect(r_, nullptr); }

private:
    SDL_Renderer* r_;
    Fonts& fonts_;
    std::vector<SDL_Vertex> verts_;
};

ChartColor Faded(ChartColor c, std::uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

// Steps along x first: (x0, y0) (x1, y0) (x1, y1) ...
template <class T>
std::vector<T> Stepped(const std::vector<T>& pts) {
    // Adds a corner before each point but the first: (0,1) (2,3) becomes (0,1) (2,1) (2,3). An
    // empty list stays empty.
    std::vector<T> out;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i > 0) out.push_back({pts[i].x, pts[i - 1].y});
        out.push_back(pts[i]);
    }
    return out;
}

// Lays out one panel in its constructor and paints it in Draw. It keeps references to the painter
// and the panel, so it should not outlive either of them.
class PanelPainter {
public:
    PanelPainter(Painter& p, const ChartPanel& panel, float x, float y, float w, float h)
        : p_(p), panel_(panel), left_(x + 92), right_(x + w - 24), top_(y + 52), x_(x), y_(y) {
        // Room for the widest tick label beside the turned axis label.
        for (const ChartTick& t : panel_.y.ticks) left_ = std::max(left_, x + 44 + p_.Measure(t.label, 15, false).x);
        // The order matters: the legend wraps between the final left and right edges, its height
        // then decides where the plot ends, and last its rows are moved below the plot. With y at
        // 0, h at 400 and one row, the legend is 28 high, the plot ends at 300 and the entry lands
        // at 300 + 72 + 12 = 384.
        LayOutLegend();
        bottom_ = y + h - 72 - legendHeight_;
        for (LegendEntry& e : legend_) e.y += bottom_ + 72;
    }

    void Draw() {
        p_.Text(panel_.title, 21, true, x_ + 14, y_ + 12, kInk, Align::Start, Align::Start);
        p_.Fill(left_, top_, right_ - left_, bottom_ - top_, {255, 255, 255});
        Grid();
        // Data may lie outside the axis range, so it is drawn under a clip to the plot. Spans go
        // first, as a background, and lines last, on top.
        p_.Clip(left_, top_, right_ - left_, bottom_ - top_);
        for (const ChartSpan& s : panel_.spans) Span(s);
        for (const ChartBand& b : panel_.bands) Band(b);
        for (const ChartBars& b : panel_.bars) Bars(b);
        for (const ChartLine& l : panel_.lines) Line(l);
        p_.Unclip();
        for (const ChartSpan& s : panel_.spans)
            p_.Text(s.label, 14, true, (X(std::max(s.from, panel_.x.min)) + X(std::min(s.to, panel_.x.max))) / 2,
                    top_ + 6, Faded(kInk, 200), Align::Middle, Align::Start);
        // Drawn after the data so that the border stays whole where lines and bars touch it.
        p_.Frame(left_, top_, right_ - left_, bottom_ - top_, 1.5f, kGrey);
        Notes();
        Legend();
    }

private:
    struct LegendEntry {
        std::string label;
        ChartColor color;
        int kind;  // 0 line, 1 dashed line, 2 box, 3 outlined box
        bool marker, hollow;
        float x = 0, y = 0;  // the swatch's left middle; y from the legend's top until laid out
    };
    static constexpr float kLegendRow = 24, kSwatch = 34;

    // Entries flow in rows under the x axis's label, so they never cover data.
    void LayOutLegend() {
        // Series without a label get no entry. Lines come first, then bands, then bars, whatever
        // their order on the plot.
        for (const ChartLine& l : panel_.lines)
            if (!l.label.empty()) legend_.push_back({l.label, l.color, l.dashed ? 1 : 0, l.markers, l.hollowMarkers});
        for (const ChartBand& b : panel_.bands)
            if (!b.label.empty()) legend_.push_back({b.label, b.color, 2, false, false});
        for (const ChartBars& b : panel_.bars)
            if (!b.label.empty()) legend_.push_back({b.label, b.color, b.outline ? 3 : 2, false, false});
        float x = left_, row = 0;
        for (LegendEntry& e : legend_) {
            // Swatch, gap, text and the space before the next entry.
            const float w = kSwatch + 10 + p_.Measure(e.label, 15, false).x + 26;
            // An entry that is wider than a whole row still goes at the row's start. Without the
            // first test it would leave an empty row before it.
            if (x > left_ && x + w > right_) {
                x = left_;
                ++row;
            }
            e.x = x;
            e.y = row * kLegendRow + kLegendRow / 2;
            x += w;
        }
        // Two rows take 2 * 24 + 4 = 52. Without entries the plot gets the room.
        legendHeight_ = legend_.empty() ? 0 : (row + 1) * kLegendRow + 4;
    }

    float X(double v) const {
        const double span = panel_.x.max - panel_.x.min;
        // Maps the axis minimum to the left edge and the maximum to the right: on an axis from 0
        // to 10 across 100 to 300, the value 2.5 lands at 150. An axis whose ends are equal
        // divides by 1 instead of 0.
        return left_ + static_cast<float>((v - panel_.x.min) / (span != 0 ? span : 1)) * (right_ - left_);
    }
    float Y(double v) const {
        const double span = panel_.y.max - panel_.y.min;
        // Subtracted from the bottom edge, because pixel rows count downwards while values grow
        // upwards.
        return bottom_ - static_cast<float>((v - panel_.y.min) / (span != 0 ? span : 1)) * (bottom_ - top_);
    }

    void Grid() {
        for (const ChartTick& t : panel_.y.ticks) {
            const float y = Y(t.value);
            // Half a pixel of tolerance keeps a tick at the very end of the axis that rounding has
            // moved just outside. Ticks further out are left out with their labels.
            if (y < top_ - 0.5f || y > bottom_ + 0.5f) continue;
            p_.Fill(left_, y - 0.5f, right_ - left_, 1, kGrid);
            p_.Text(t.label, 15, false, left_ - 8, y, kInk, Align::End, Align::Middle);
        }
        for (const ChartTick& t : panel_.x.ticks) {
            const float x = X(t.value);
            if (x < left_ - 0.5f || x > right_ + 0.5f) continue;
            p_.Fill(x - 0.5f, top_, 1, bottom_ - top_, kGrid);
            p_.Fill(x - 0.75f, bottom_, 1.5f, 6, kGrey);
            p_.Text(t.label, 15, false, x, bottom_ + 9, kInk, Align::Middle, Align::Start);
        }
        p_.Text(panel_.x.label, 16, true, (left_ + right_) / 2, bottom_ + 38, kInk, Align::Middle, Align::Start);
        p_.Text(panel_.y.label, 16, true, x_ + 14, (top_ + bottom_) / 2, kInk, Align::Start, Align::Middle, true);
    }

    void Span(const ChartSpan& s) { p_.Fill(X(s.from), top_, X(s.to) - X(s.from), bottom_ - top_, s.color); }

    void Band(const ChartBand& b) {
        std::vector<Point> lo, hi;
        // Stops at the shortest of the three lists, so lists of unequal length are cut and not
        // read past their end.
        for (std::size_t i = 0; i < b.x.size() && i < b.low.size() && i < b.high.size(); ++i) {
            lo.push_back({X(b.x[i]), Y(b.low[i])});
            hi.push_back({X(b.x[i]), Y(b.high[i])});
        }
        if (b.steps) {
            // Both edges are stepped alike, so they keep the same number of points and can be
            // paired by index below.
            lo = Stepped(lo);
            hi = Stepped(hi);
        }
        for (std::size_t i = 1; i < lo.size(); ++i) p_.Quad(lo[i - 1], hi[i - 1], hi[i], lo[i], b.color);
    }

    void Bars(const ChartBars& b) {
        for (std::size_t i = 0; i < b.left.size() && i < b.height.size(); ++i) {
            // Bars stand on the plot's bottom edge, and a height of zero or less draws nothing.
            if (b.height[i] <= 0) continue;
            const float x0 = X(b.left[i]), x1 = X(b.left[i] + b.width), y = Y(b.height[i]);
            if (b.outline) {
                p_.Frame(x0, y, x1 - x0, bottom_ - y, 2, b.color);
            } else {
                // Half a pixel is left free on each side, so neighbouring bars show a thin gap.
                p_.Fill(x0 + 0.5f, y, x1 - x0 - 1, bottom_ - y, b.color);
            }
        }
    }

    void Line(const ChartLine& l) {
        std::vector<Point> pts;
        for (std::size_t i = 0; i < l.x.size() && i < l.y.size(); ++i) pts.push_back({X(l.x[i]), Y(l.y[i])});
        // Error bars need a low and a high for each plotted point. When either list is empty or of
        // another length, the line is drawn without them.
        const bool bars = l.low.size() == pts.size() && l.high.size() == pts.size();
        for (std::size_t i = 0; bars && i < pts.size(); ++i) {
            const float lo = Y(l.low[i]), hi = Y(l.high[i]), cap = 7;
            p_.Segment({pts[i].x, lo}, {pts[i].x, hi}, 2, l.color);
            p_.Segment({pts[i].x - cap, lo}, {pts[i].x + cap, lo}, 2, l.color);
            p_.Segment({pts[i].x - cap, hi}, {pts[i].x + cap, hi}, 2, l.color);
        }
        // Just the line is stepped. Markers below use the original points, so no marker sits on an
        // added corner.
        p_.Polyline(l.steps ? Stepped(pts) : pts, l.width, l.color, l.dashed);
        if (!l.markers) return;
        for (const Point& pt : pts) {
            p_.Disc(pt, l.markerRadius, l.color);
            // A white disc inside the coloured one leaves a ring 2.5 wide.
            if (l.hollowMarkers) p_.Disc(pt, l.markerRadius - 2.5f, {255, 255, 255});
        }
    }

    // In a box of their own, below the spans' labels.
    void Notes() {
        if (panel_.notes.empty()) return;
        float width = 0;
        for (const std::string& n : panel_.notes) width = std::max(width, p_.Measure(n, 14, false).x);
        // Starts lower when there are spans, whose labels run along the top of the plot.
        const float x = left_ + 10, y = top_ + (panel_.spans.empty() ? 10 : 30);
        // Three notes give 3 * 19 + 8 = 65 in height. The white is slightly see-through, so data
        // behind the box still shows faintly.
        p_.Fill(x - 6, y - 4, width + 12, 19 * static_cast<float>(panel_.notes.size()) + 8, {255, 255, 255, 225});
        float at = y;
        for (const std::string& n : panel_.notes) {
            p_.Text(n, 14, false, x, at, kInk, Align::Start, Align::Start);
            at += 19;
        }
    }

    void Legend() {
        for (const LegendEntry& e : legend_) {
            const float y = e.y;
            // Kinds 0 and 1 are lines, and the swatch is drawn by the same Polyline, so its dashes
            // match those in the plot.
            if (e.kind <= 1) {
                p_.Polyline({{e.x, y}, {e.x + kSwatch, y}}, 3, e.color, e.kind == 1);
                if (e.marker) p_.Disc({e.x + kSwatch / 2, y}, 5, e.color);
                if (e.marker && e.hollow) p_.Disc({e.x + kSwatch / 2, y}, 3, {255, 255, 255});
            } else if (e.kind == 2) {
                p_.Fill(e.x, y - 7, kSwatch, 14, e.color);
            } else {
                p_.Frame(e.x, y - 7, kSwatch, 14, 2, e.color);
            }
            p_.Text(e.label, 15, false, e.x + kSwatch + 10, y, kInk, Align::Start, Align::Middle);
        }
    }

    Painter& p_;
    const ChartPanel& panel_;
    float left_, right_, top_, bottom_ = 0, x_, y_;
    std::vector<LegendEntry> legend_;
    float legendHeight_ = 0;
};

// Lets unique_ptr free surfaces, so each early return below releases them.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

// Returns false and sets error when the page cannot be drawn or written. On success, error is left
// as it was.
bool WriteChartPng(const ChartPage& page, const std::string& path, std::string& error) {
    auto fail = [&error](std::string why) {
        error = std::move(why);
        return false;
    };
    // Checked first, since the sizes are doubled for the surface that is allocated next.
    if (page.width < 200 || page.height < 150 || page.width > 8192 || page.height > 8192)
        return fail("a chart must be 200x150 to 8192x8192 pixels, not " + std::to_string(page.width) + "x" +
                    std::to_string(page.height));
    const int bigW = static_cast<int>(page.width * kScale), bigH = static_cast<int>(page.height * kScale);
    Surface big(SDL_CreateRGBSurfaceWithFormat(0, bigW, bigH, 32, SDL_PIXELFORMAT_ARGB8888));
    Surface small(SDL_CreateRGBSurfaceWithFormat(0, page.width, page.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!big || !small) return fail(std::string("cannot make a surface: ") + SDL_GetError());
    // This renderer draws straight into the big surface, so the surface must stay alive until the
    // renderer is destroyed.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(big.get());
    if (!r) return fail(std::string("cannot make a software renderer: ") + SDL_GetError());
    std::string problem;
    {
        // The inner block ends the fonts' life before the renderer is destroyed.
        Fonts fonts;
        // Noted and not returned at once, so that the renderer is still destroyed on the way out.
        // The page is drawn without its texts and then not written.
        if (!fonts.ok()) problem = "no font for the chart's texts (install fonts-dejavu-core or set BUFFARENA_FONT)";
        // Needed for the translucent spans, bands and note boxes, which would otherwise replace
        // what lies under them.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 246, 246, 249, 255);
        SDL_RenderClear(r);
        Painter p(r, fonts);
        p.Text(page.title, 28, true, 28, 18, kInk, Align::Start, Align::Start);
        p.Text(page.subtitle, 16, false, 28, 56, kGrey, Align::Start, Align::Start);
        const float headH = page.subtitle.empty() ? 64 : 86;
        const int columns = std::max(1, page.columns);
        // Rounds up, so that a part-filled last row counts: 5 panels in 2 columns give (5 + 2 - 1)
        // / 2 = 3 rows.
        const int rows = static_cast<int>((page.panels.size() + static_cast<std::size_t>(columns) - 1) /
                                          static_cast<std::size_t>(columns));
        const float cellW = static_cast<float>(page.width) / static_cast<float>(columns);
        const float cellH = rows > 0 ? (static_cast<float>(page.height) - headH) / static_cast<float>(rows) : 0;
        for (std::size_t i = 0; i < page.panels.size(); ++i) {
            // Panels fill the page row by row: in two columns, panel 3 goes to column 1 of row 1,
            // counted from 0.
            const float x = cellW * static_cast<float>(i % static_cast<std::size_t>(columns));
            const float y = headH + cellH * static_cast<float>(i / static_cast<std::size_t>(columns));
            PanelPainter(p, page.panels[i], x + 8, y, cellW - 16, cellH - 8).Draw();
        }
        // SDL may hold drawing commands back in a batch, and this carries them out before the
        // surface is read.
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    if (!problem.empty()) return fail(problem);
    // Takes 32-bit surfaces of one and the same format, which is why both were made as ARGB8888.
    if (SDL_SoftStretchLinear(big.get(), nullptr, small.get(), nullptr) != 0)
        return fail(std::string("cannot scale the chart: ") + SDL_GetError());
    // Through the atomic writer, as a screenshot: a reader never meets half a chart.
    if (std::string why; !WriteSurfacePng(small.get(), path, why)) return fail("cannot write " + path + ": " + why);
    return true;
}

}  // namespace ba::sdl
