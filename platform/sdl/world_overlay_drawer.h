#pragma once
// What floats over the arena, drawn after the scene and facing the screen:
// the health bars of hurt units (eng::WorldBar) and the shots in flight
// (eng::Tracers) with the flash where they land. One batch of triangles;
// the vertex buffer is reserved once, so a frame allocates nothing.
#include <SDL.h>

#include <vector>

#include "platform/sdl/scene_drawer.h"

namespace ba::sdl {

class WorldOverlayDrawer {
public:
    WorldOverlayDrawer();
    // Draws through view into renderer; now is the game clock (tracers' age).
    void Draw(SDL_Renderer* renderer, const ViewParams& view, double now);
    int lastTriangleCount() const { return static_cast<int>(verts_.size() / 3); }

private:
    void Quad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color ca, SDL_Color cb);
    void Disc(SDL_FPoint centre, float radius, SDL_Color color);
    bool Room(std::size_t vertices) const { return verts_.size() + vertices <= verts_.capacity(); }

    std::vector<SDL_Vertex> verts_;
};

}  // namespace ba::sdl
