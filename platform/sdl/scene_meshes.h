#pragma once
// The shapes that the scene drawer knows, as unit meshes in local space:
// shared corner positions, convex faces that index them (counter-clockwise
// seen from outside), and a bounding sphere for culling whole shapes.
//
// Round shapes come in levels of detail: the full one, and coarser ones
// (fewer sides and rings; spheres and capsules have two) for shapes only a
// few pixels across on screen, where the difference can hardly be seen but
// the triangles still cost.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class MeshRenderer;
}

namespace ba::sdl {

struct SceneMesh {
    struct Face {
        std::uint16_t first = 0;  // into indices
        std::uint16_t count = 0;  // corners, at least 3
        eng::Vec3 normal{};
    };
    std::vector<eng::Vec3> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<Face> faces;
    eng::Vec3 centre{};   // of the bounding sphere
    float radius = 0;     // of the bounding sphere
    int triangles = 0;    // when every face is drawn
    int largestFace = 0;  // corners of the face with most
    bool twoSided = false;
    bool flat = false;                  // lies in a plane: a ground candidate
    float height = 1.0f;                // along y, for telling a squashed shape
    const SceneMesh* coarse = nullptr;  // the next coarser level, when there is one
};

class SceneMeshes {
public:
    // Faces of any mesh have at most this many corners.
    static constexpr int kMaxCorners = 32;

    static const SceneMeshes& Get();

    // The mesh a renderer draws. unknown is set for a name no mesh has (the
    // drawer then draws a cube and says so once).
    const SceneMesh& For(const eng::MeshRenderer& r, bool* unknown) const;
    // Corners of the mesh with most.
    int largestVertexCount() const { return largestVertices_; }

private:
    SceneMeshes();
    SceneMesh cube_, sphere_, sphereCoarse_, sphereCoarsest_, capsule_, capsuleCoarse_, capsuleCoarsest_, cylinder_,
        cylinderCoarse_, quad_, plane_, disc_, discCoarse_, ring_, ringCoarse_, cone_, coneCoarse_, pyramid_;
    int largestVertices_ = 0;
};

}  // namespace ba::sdl
