#pragma once
// Draws the UI model over the scene: images (sprites, colours, fills,
// preserved aspect), labels with their rich-text runs (colour, size, bold,
// italic), word-wrapped in their rectangles, and clipping. Rotated and scaled
// elements are drawn as they are laid out.
#include <SDL.h>

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rich_text.h"

namespace eng {
struct UiDrawItem;
}

namespace ba::sdl {

class TextureCache;
class TextCache;
class Fonts;

class UiDrawer {
public:
    // target: a software renderer's ARGB8888 surface, or null (see SdlRenderer).
    UiDrawer(TextureCache& textures, TextCache& texts, Fonts& fonts, SDL_Surface* target = nullptr);
    void Draw(SDL_Renderer* renderer, int width, int height);
    // Where the renderer's viewport begins in the target surface (top-left),
    // for what is blended straight into the surface.
    void SetTargetOrigin(int x, int y) {
        originX_ = x;
        originY_ = y;
    }
    int lastItemCount() const { return items_; }

    // Called per item by the walk.
    void DrawItem(const eng::UiDrawItem& item);

private:
    struct Word {
        std::string_view text;
        eng::TextStyle style;
        float x = 0, w = 0, h = 0;  // local units
        int line = 0;
        int px = 0;
        bool newline = false;  // forced break before this word
        bool spaceBefore = false;
    };
    void DrawImage(const eng::UiDrawItem& item);
    void DrawText(const eng::UiDrawItem& item);
    void Quad(SDL_Texture* tex, const SDL_FPoint p[4], const SDL_FPoint uv[4], SDL_Color c);
    // Blends a colour over a rectangle of the target surface; false when it cannot.
    bool BlendIntoTarget(const SDL_FRect& rect, SDL_Color c);

    TextureCache& textures_;
    TextCache& texts_;
    Fonts& fonts_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    int originX_ = 0, originY_ = 0;
    bool clipped_ = false;
    SDL_Rect clip_{};
    float height_ = 0;
    int items_ = 0;
    std::vector<Word> words_;
    std::vector<float> lineHeights_, lineWidths_;
    std::vector<SDL_Vertex> fan_;
};

}  // namespace ba::sdl
