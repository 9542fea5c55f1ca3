#pragma once
// Fonts found at run time and rendered text kept as textures.
//
// The font is BUFFARENA_FONT when set (a .ttf file; its bold face is the same
// file unless BUFFARENA_FONT_BOLD is set too), else DejaVu Sans from
// fonts-dejavu-core. Rendered words are cached by (text, pixel size, style)
// and dropped when unused for a few seconds of frames, so a steady HUD
// renders no text at all per frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/ui/text.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace ba::sdl {

// The font file to use, or "" when none was found (bold picks the bold face).
std::string FindFontPath(bool bold);

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    bool ok() const { return !regularPath_.empty(); }
    // A font at a pixel size (clamped to [4, 400]); nullptr when none is available.
    TTF_Font* Get(int pixelSize, bool bold);
    // Width and height in pixels of UTF-8 text on one line.
    eng::Vec2 Measure(std::string_view text, int pixelSize, bool bold);

private:
    std::string regularPath_, boldPath_;
    std::unordered_map<int, TTF_Font*> fonts_;  // key: size * 2 + bold
    std::string scratch_;
    bool reported_ = false;
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

// White text textures, tinted when drawn.
class TextCache {
public:
    TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    TextTexture Get(std::string_view text, int pixelSize, bool bold, bool italic);
    // Frees what was not used during the last `frames` frames.
    void EndFrame(int frames = 120);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TextTexture tex;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::string key_;
    std::uint64_t frame_ = 0;
};

// Text measurement for UI layout through the real font.
class TtfMeasurer final : public eng::TextMeasurer {
public:
    explicit TtfMeasurer(Fonts& fonts) : fonts_(fonts) {}
    eng::Vec2 Measure(std::string_view plainText, int fontSize, eng::FontStyle style) const override;

private:
    Fonts& fonts_;
};

}  // namespace ba::sdl
