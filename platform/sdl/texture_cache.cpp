/*
 * Keeps one SDL texture per engine texture and uploads pixels again only when the version or size
 * changes. UploadNew walks the engine's texture store ahead of drawing, and Get also uploads on
 * demand.
 */
#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace ba::sdl {

// SDL textures belong to their renderer, which must still exist here.
TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::Get(const eng::Texture* t) {
    if (!t) return nullptr;
    Entry& e = entries_[t];
    if (e.texture && e.version == t->version() && e.w == t->width() && e.h == t->height()) return e.texture;
    // Only a new size needs a new SDL texture; a new version alone refills the existing one.
    if (e.texture && (e.w != t->width() || e.h != t->height())) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        e.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
        if (!e.texture) {
            eng::Log::Error("Cannot upload texture \"" + t->name() + "\": " + SDL_GetError());
            // This invalidates e. With the entry gone, the next Get tries again.
            entries_.erase(t);
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        // Sprites are small and drawn large: smooth them.
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        e.w = t->width();
        e.h = t->height();
    }
    // ABGR8888 on little-endian is bytes R, G, B, A: the engine's layout. Flip rows.
    auto px = t->pixels();
    const std::size_t w = static_cast<std::size_t>(e.w);
    flipped_.resize(w * static_cast<std::size_t>(e.h));
    // Row 0 of a 4-row image takes source row 3.
    for (int y = 0; y < e.h; ++y)
        std::memcpy(&flipped_[static_cast<std::size_t>(y) * w], &px[static_cast<std::size_t>(e.h - 1 - y) * w], w * 4);
    SDL_UpdateTexture(e.texture, nullptr, flipped_.data(), e.w * 4);
    e.version = t->version();
    return e.texture;
}

static_assert(sizeof(eng::Rgba8) == 4, "a pixel is copied as one 32-bit word");

void TextureCache::UploadNew() {
    const std::size_t count = eng::Texture::Count();
    // With 40 uploaded and 10 now present, the walk restarts at 0; unchanged textures return early
    // from Get.
    if (count < uploaded_) uploaded_ = 0;  // the store was cleared and filled again
    for (; uploaded_ < count; ++uploaded_) Get(&eng::Texture::At(uploaded_));
}

}  // namespace ba::sdl
