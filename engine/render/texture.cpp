/*
 * Keeps the current engine's textures and sprites in one store, found by a linear search on their
 * names. Creating under a name already in use rewrites that entry in place, so pointers handed out
 * earlier show the new content. Create and SetPixel raise a texture's version themselves, while
 * writes through the mutable pixels() span need a MarkChanged.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

// One store per engine, freed with it.
struct TextureStore {
    // Deques keep addresses stable as the store grows.
    std::deque<Texture> textures;
    std::deque<Sprite> sprites;
    static TextureStore& Get() { return Engine::Current().Subsystem<TextureStore>(); }
    static void Init(Texture& t, std::string_view name, int w, int h) {
        t.name_ = name;
        t.width_ = w;
        t.height_ = h;
        t.pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Rgba8{});
        // Raised rather than reset, so a platform holding the old pixels of a replaced texture
        // sees a new number.
        ++t.version_;
    }
};

Texture* Texture::Create(std::string_view name, int width, int height) {
    // A bad size is logged and the caller still gets a usable texture, never nullptr.
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        Log::Error("Texture \"" + std::string(name) + "\": bad size " + std::to_string(width) + "x" +
                   std::to_string(height) + ", using 1x1");
        width = height = 1;
    }
    Texture* t = Find(name);
    if (!t) t = &TextureStore::Get().textures.emplace_back();
    TextureStore::Init(*t, name, width, height);
    return t;
}

Texture* Texture::Find(std::string_view name) {
    for (Texture& t : TextureStore::Get().textures)
        if (t.name_ == name) return &t;
    return nullptr;
}

std::size_t Texture::Count() { return TextureStore::Get().textures.size(); }

const Texture& Texture::At(std::size_t index) { return TextureStore::Get().textures.at(index); }

void Texture::ClearAll() {
    // Sprites hold raw pointers to textures, so the two lists are emptied together.
    TextureStore::Get().sprites.clear();
    TextureStore::Get().textures.clear();
}

namespace {
// Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps values
// such as 1.2 within a byte.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // Rows lie one after another: at width 4, pixel (1, 2) is index 2 * 4 + 1 = 9.
    const Rgba8& p =
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = {
        ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    ++version_;
}

const Sprite* Sprite::Create(std::string_view name, const Texture* texture) {
    Rect r{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
           texture ? static_cast<float>(texture->height()) : 0.0f};
    return Create(name, texture, r);
}

const Sprite* Sprite::Create(std::string_view name, const Texture* texture, Rect rect) {
    return Create(name, texture, rect, SpriteBorder{});
}

const Sprite* Sprite::Create(std::string_view name, const Texture* texture, Rect rect, SpriteBorder border) {
    // Only logged: the sprite is still stored, with a null texture that its users must expect.
    if (!texture) Log::Error("Sprite \"" + std::string(name) + "\" has no texture");
    auto& sprites = TextureStore::Get().sprites;
    Sprite* s = nullptr;
    for (Sprite& e : sprites)
        if (e.name == name) s = &e;
    if (!s) s = &sprites.emplace_back();
    s->name = name;
    s->texture = texture;
    s->rect = rect;
    s->border = border;
    return s;
}

const Sprite* Sprite::Find(std::string_view name) {
    for (const Sprite& s : TextureStore::Get().sprites)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace eng
