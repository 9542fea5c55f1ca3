#pragma once
// Turns the render world (mesh renderers, particles) into screen triangles
// through a camera, back to front, and draws them with SDL_RenderGeometry.
//
// Flat-lying shapes (planes, quads, discs, rings, and any shape squashed
// flat and lying level, like a disc made of a cylinder) form the
// ground and are drawn first, lowest first; everything else is sorted by
// depth per face (painter's algorithm), which suits an arena of separate
// objects. Faces are clipped at the near plane.
//
// A shape wholly outside the view is dropped before any of its faces is
// transformed; a round shape a few pixels across is drawn with its coarse
// mesh. Opaque triangles are drawn without blending, runs of see-through
// ones (particles, buff discs) with it.
//
// Buffers: before a frame is gathered, the drawer counts what the scene may
// need at most and grows its buffers then (logged once per growth), so no
// face is ever dropped; a scene that does not grow allocates nothing.
//
// Named meshes: "disc" (flat circle, diameter 1, on x/z), "ring" (flat
// annulus, outer diameter 1, inner 0.8), "cone" (diameter 1, height 1 along
// y), "pyramid"; an unknown name draws a cube and logs once.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Camera;
class MeshRenderer;
class ParticleEffect;
}  // namespace eng

namespace ba::sdl {

struct SceneMesh;

struct ViewParams {
    eng::Vec3 position{};
    eng::Quat inverseRotation{};
    float tanHalf = 0.577f;
    float aspect = 0.5625f;
    float nearZ = 0.3f;
    float farZ = 1000.0f;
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
    // Triangles the buffers hold before the first growth.
    static constexpr int kInitialTriangles = 16384;

    SceneDrawer();
    // Draws the scene through camera into renderer (width x height pixels).
    void Draw(SDL_Renderer* renderer, const eng::Camera& camera, int width, int height);
    int lastTriangleCount() const { return lastTriangles_; }
    // Mesh renderers of the last frame with at least one face drawn.
    int lastShapeCount() const { return lastShapes_; }
    // Triangles the buffers hold now without growing.
    int triangleCapacity() const { return static_cast<int>(keys_.capacity()); }

    // Drawing between fixed steps: RememberPoses before each engine step
    // keeps where every mesh renderer was; SetBlend(b) then draws each at b
    // of the way (0..1) from there to where it is now. 1 (the default) draws
    // the current state. Shapes that jumped (a pooled unit sent back to its
    // spawn point) are drawn where they are. Nothing grows once the scene's
    // renderers are known.
    void RememberPoses();
    void SetBlend(float blend) { blend_ = blend < 0 ? 0 : (blend > 1 ? 1 : blend); }

private:
    struct Visible {
        const eng::MeshRenderer* renderer;
        const SceneMesh* mesh;
        std::size_t index;  // in the render world's list
    };
    struct Pose {
        const eng::MeshRenderer* renderer = nullptr;
        eng::Vec3 position{};
    };
    void Prepare(const eng::Camera& camera, int width, int height);
    void Reserve(std::size_t triangles);
    void AddMesh(const eng::MeshRenderer& r, const SceneMesh& fullMesh, std::size_t index);
    void AddParticles();
    void AddShockwave(const eng::ParticleEffect& fx);
    // A nuke's blast: a bright ring that sweeps out to the blast's reach and
    // a flash of the ground inside it, both on the ground layer.
    void AddBlast(const eng::ParticleEffect& fx);
    // A convex polygon in view space; clipped at the near plane and fanned.
    void AddViewPolygon(const eng::Vec3* view, int n, SDL_Color color, int layer, float groundHeight);
    // A convex polygon already on screen, fanned from its first corner.
    void AddScreenPolygon(const SDL_FPoint* screen, int n, SDL_Color color, int layer, float depth);
    void Submit(SDL_Renderer* renderer);

    ViewParams view_{};
    eng::Vec3 lightView_{};  // the light's direction in view space
    float focal_ = 1;        // pixels per unit of x / z
    std::vector<Visible> visible_;
    std::vector<SDL_Vertex> verts_;          // three per triangle, in the order added
    std::vector<std::uint64_t> keys_;        // per triangle: layer, depth, index
    std::vector<SDL_Vertex> ordered_;        // the vertices in drawing order
    std::vector<eng::Vec3> viewCorners_;     // a mesh's corners in view space
    std::vector<SDL_FPoint> screenCorners_;  // and on screen
    std::vector<std::string> unknownMeshes_;
    std::vector<Pose> poses_;  // per render-world index, before the last step
    float blend_ = 1;
    int lastTriangles_ = 0;
    int lastShapes_ = 0;
};

}  // namespace ba::sdl
