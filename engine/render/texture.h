#pragma once
// Textures (RGBA pixels kept in memory, so code can read them back) and
// sprites (a rectangle of a texture). Both live in the current engine's store
// by name; pointers stay valid until the store is cleared or its engine goes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};

class Texture {
public:
    // A new texture (width, height >= 1), all pixels white. A texture of that
    // name is replaced in place: pointers to it see the new pixels.
    static Texture* Create(std::string_view name, int width, int height);
    static Texture* Find(std::string_view name);  // nullptr when absent
    // The current engine's textures in the order they were made (a platform
    // uploads them all before they are first drawn).
    static std::size_t Count();
    static const Texture& At(std::size_t index);
    // Forgets every texture and sprite of the current engine.
    static void ClearAll();

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the bottom row. Out-of-range reads give transparent black;
    // out-of-range writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    std::span<const Rgba8> pixels() const { return pixels_; }
    std::span<Rgba8> pixels() { return pixels_; }
    // Bumped by every change, so a platform can re-upload only when needed.
    std::uint32_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    friend struct TextureStore;
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<Rgba8> pixels_;
    std::uint32_t version_ = 0;
};

// Edges of a sprite that keep their size when it is stretched (texture pixels).
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// A rectangle of a texture in pixels (origin bottom-left), drawn by UI images.
struct Sprite {
    std::string name;
    const Texture* texture = nullptr;
    Rect rect{};                // pixels of the texture
    float pixelsPerUnit = 100;  // UI: native size = rect size
    // Nine-slice edges: an image draws such a sprite with its corners unstretched
    // (one texture pixel per canvas unit), the edges stretched one way, the middle both.
    SpriteBorder border{};
    // A sprite in the store (one of that name is updated in place); rect
    // defaults to the whole texture, border to none.
    static const Sprite* Create(std::string_view name, const Texture* texture);
    static const Sprite* Create(std::string_view name, const Texture* texture, Rect rect);
    static const Sprite* Create(std::string_view name, const Texture* texture, Rect rect, SpriteBorder border);
    static const Sprite* Find(std::string_view name);
};

}  // namespace eng
