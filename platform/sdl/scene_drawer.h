#pragma once
// Turns the render world (mesh renderers, particles) into screen triangles
// through a camera, back to front, and draws them with SDL_RenderGeometry.
//
// Flat-lying shapes (planes, quads, discs, rings, and any shape squashed
// flat and lying level, like a disc made of a cylinder) form the
// ground and are drawn first, lowest first; everything else is sorted by
// depth per face (painter's algorithm), which suits an arena of separate
// objects. Faces are clipped at the near plane. Buffers are reserved once:
// a frame allocates nothing unless the scene outgrows them.
//
// Named meshes: "disc" (flat circle, diameter 1, on x/z), "ring" (flat
// annulus, outer diameter 1, inner 0.8), "cone" (diameter 1, height 1 along
// y), "pyramid"; an unknown name draws a cube and logs once.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Camera;
class MeshRenderer;
class ParticleEffect;
}  // namespace eng

namespace ba::sdl {

struct ViewParams {
    eng::Vec3 position{};
    eng::Quat inverseRotation{};
    float tanHalf = 0.577f;
    float aspect = 0.5625f;
    float nearZ = 0.3f;
    float width = 1080, height = 1920;
};

// The view of camera on a target of width x height pixels.
ViewParams ViewOf(const eng::Camera& camera, int width, int height);
// A world point in target pixels (y down) and its distance in front of the
// camera; false when it lies behind the near plane.
bool ToScreen(const ViewParams& view, eng::Vec3 world, SDL_FPoint* screen, float* depth);
// Pixels per metre at that distance.
float PixelsPerMetre(const ViewParams& view, float depth);

class SceneDrawer {
public:
    SceneDrawer();
    // Draws the scene through camera into renderer (width x height pixels).
    void Draw(SDL_Renderer* renderer, const eng::Camera& camera, int width, int height);
    int lastTriangleCount() const { return lastTriangles_; }

private:
    struct Tri {
        SDL_Vertex v[3];
        float depth;
        int layer;  // 0 ground, 1 objects
        int order;
    };
    void AddMesh(const eng::MeshRenderer& r);
    void AddParticles();
    void AddShockwave(const eng::ParticleEffect& fx);
    // A nuke's blast: a bright ring that sweeps out to the blast's reach and
    // a flash of the ground inside it, both on the ground layer.
    void AddBlast(const eng::ParticleEffect& fx);
    // A convex polygon in world space with a colour; clipped and fanned.
    void AddPolygon(const eng::Vec3* world, int n, SDL_Color color, int layer, float groundHeight);

    ViewParams view_{};
    std::vector<Tri> tris_;
    std::vector<SDL_Vertex> verts_;
    std::vector<std::string> unknownMeshes_;
    int order_ = 0;
    int lastTriangles_ = 0;
    bool overflowReported_ = false;
};

}  // namespace ba::sdl
