#pragma once
// Fonts found at run time and rendered text kept as textures.
//
// The font is BUFFARENA_FONT when set (a .ttf file; its bold face is the same
// file unless BUFFARENA_FONT_BOLD is set too), else DejaVu Sans from
// fonts-dejavu-core; bold text is the game's display face, Bebas Neue Bold
// from fonts-bebas-neue (DejaVu Sans Bold when it is not installed). Rendered words are cached by (text, pixel size,
// style) and dropped when unused for a few seconds of frames, so a steady HUD renders no text at all per frame. Neither
// cache allocates once warm: fonts sit in a table by size, texts in slots that keep their key's storage.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    static constexpr int kMinSize = 4, kMaxSize = 400;
    std::string regularPath_, boldPath_;
    // Index (size - kMinSize) * 2 + bold. A label that pulses meets new sizes
    // in the middle of a match: opening one must not allocate a map node.
    std::array<TTF_Font*, (kMaxSize - kMinSize + 1) * 2> fonts_{};
    std::array<bool, (kMaxSize - kMinSize + 1) * 2> tried_{};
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
    TextCache(SDL_Renderer* renderer, Fonts& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    TextTexture Get(std::string_view text, int pixelSize, bool bold, bool italic);
    // Frees what was not used during the last `frames` frames.
    void EndFrame(int frames = 120);
    std::size_t size() const;

private:
    // hashes_[i] == 0 marks slot i free; its text keeps its capacity for the
    // next text, so a HUD text that changes allocates nothing once warm. The
    // hashes sit apart from the slots so that a lookup scans 8 bytes a slot.
    struct Slot {
        std::string text;
        int style = 0;  // pixel size * 4 + bold + 2 * italic
        TextTexture tex;
        std::uint64_t lastUsed = 0;
    };
    static constexpr std::size_t kSlots = 256;     // grown only past that many live texts
    static constexpr std::size_t kTextBytes = 64;  // reserved per slot
    void Free(std::size_t slot);
    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::vector<std::uint64_t> hashes_;
    std::vector<Slot> slots_;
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
