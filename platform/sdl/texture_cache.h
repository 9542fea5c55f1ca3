#pragma once
// Engine textures uploaded to one SDL renderer, re-uploaded when they change.
#include <cstdint>
#include <unordered_map>
#include <vector>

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
    // Uploads the current engine's textures made since the last call, so that
    // one first shown in the middle of a match (the nuke's ready face) costs
    // that frame neither an upload nor an allocation. Cheap when none is new.
    void UploadNew();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
        int w = 0, h = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const eng::Texture*, Entry> entries_;
    std::vector<std::uint32_t> flipped_;  // rows upside down for SDL, kept between uploads
    std::size_t uploaded_ = 0;            // textures of the store seen by UploadNew
};

}  // namespace ba::sdl
