#pragma once
// Engine textures uploaded to one SDL renderer, re-uploaded when they change.
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {
class Texture;
}

namespace ba::sdl {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The SDL texture of t (rows flipped: SDL's row 0 is the top), or nullptr
    // when t is null or the upload failed.
    SDL_Texture* Get(const eng::Texture* t);

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
        int w = 0, h = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const eng::Texture*, Entry> entries_;
};

}  // namespace ba::sdl
