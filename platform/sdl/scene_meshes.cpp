/*
 * Builds the unit shapes once and hands them out by reference. The polygon makers return plain
 * corner lists wound to face outward or upward, and Indexed turns each list into a SceneMesh with
 * shared corners, face normals, triangle count and bounds. The constructor does this for each
 * shape and then links the detail levels from fine to coarse. Lookup through For only picks a
 * finished mesh, so after the first call of Get nothing is built or changed.
 */
#include "platform/sdl/scene_meshes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/mesh_renderer.h"

namespace ba::sdl {

using eng::Vec3;

namespace {

using Polygon = std::vector<Vec3>;

// Uses the first three corners alone, so a polygon needs at least three, the first three must not
// lie on one line, and the rest must share their plane. The sign follows the winding, which lets
// the makers below test it and reverse a polygon that faces the wrong way.
Vec3 NormalOf(const Polygon& v) { return Vec3::Cross(v[1] - v[0], v[2] - v[0]).Normalized(); }

// Shares equal corners between faces and sizes the bounding sphere.
SceneMesh Indexed(const std::vector<Polygon>& polygons, bool twoSided, bool flat, float height) {
    // Needs at least one polygon, because the bounds start from the first vertex. Offsets and
    // indices are 16 bits wide, so a mesh must stay below 65536 index entries.
    SceneMesh m;
    m.twoSided = twoSided;
    m.flat = flat;
    m.height = height;
    for (const Polygon& p : polygons) {
        SceneMesh::Face f;
        f.first = static_cast<std::uint16_t>(m.indices.size());
        f.count = static_cast<std::uint16_t>(p.size());
        f.normal = NormalOf(p);
        for (Vec3 corner : p) {
            // The comparison is exact, without tolerance: corners merge only when the makers
            // compute the very same floats for both faces.
            auto it = std::find_if(m.vertices.begin(), m.vertices.end(),
                                   [&](Vec3 v) { return v.x == corner.x && v.y == corner.y && v.z == corner.z; });
            // Inserting may move the vector's storage, so the iterator is replaced by the returned
            // one before the index is taken from it.
            if (it == m.vertices.end()) it = m.vertices.insert(m.vertices.end(), corner);
            m.indices.push_back(static_cast<std::uint16_t>(it - m.vertices.begin()));
        }
        m.faces.push_back(f);
        // A convex face of n corners fans into n - 2 triangles. The full cylinder has 12 side
        // quads and two caps of 12 corners: 12 * 2 + 2 * 10 = 44.
        m.triangles += static_cast<int>(p.size()) - 2;
        m.largestFace = std::max(m.largestFace, static_cast<int>(p.size()));
    }
    Vec3 lo = m.vertices[0], hi = m.vertices[0];
    for (Vec3 v : m.vertices) {
        lo = Vec3::Min(lo, v);
        hi = Vec3::Max(hi, v);
    }
    // The centre is the middle of the bounding box, not the mean of the corners, which would drift
    // towards the denser end. For the cone the box runs from y 0 to 1, so the centre is at y 0.5
    // and the radius reaches the base rim, about 0.707.
    m.centre = (lo + hi) * 0.5f;
    for (Vec3 v : m.vertices) m.radius = std::max(m.radius, (v - m.centre).Length());
    return m;
}

// Each row of f lists one face's corners in the order that makes its normal point out of the cube;
// swapping two entries would turn or twist that face.
std::vector<Polygon> Cube() {
    const float h = 0.5f;
    Vec3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
    int f[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
    std::vector<Polygon> out;
    for (auto& q : f) out.push_back({c[q[0]], c[q[1]], c[q[2]], c[q[3]]});
    return out;
}

// Rings of a surface of revolution about y: (radius, y) pairs from top to bottom.
std::vector<Polygon> Revolve(const std::vector<std::pair<float, float>>& profile, int sides, bool capTop,
                             bool capBottom) {
    std::vector<Polygon> out;
    auto at = [&](std::size_t ring, int s) {
        // The modulo makes the last side end on exactly the same floats as corner 0, so Indexed
        // can merge the seam; an angle of a full turn would give a slightly different sine.
        float a = 2.0f * eng::kPi * static_cast<float>(s % sides) / static_cast<float>(sides);
        return Vec3{profile[ring].first * std::cos(a), profile[ring].second, profile[ring].first * std::sin(a)};
    };
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < sides; ++s) {
            Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            Polygon v;
            // A ring on the axis gives one corner instead of two, so faces at a pole are
            // triangles. The small threshold matters because the cosine of a quarter turn need not
            // come out as exactly 0 in floats.
            if (profile[r].first > 1e-4f) {
                v.push_back(a);
                v.push_back(b);
            } else v.push_back(a);
            if (profile[r + 1].first > 1e-4f) {
                v.push_back(c);
                v.push_back(d);
            } else v.push_back(d);
            // Two neighbouring rings that both lie on the axis leave only two corners, which is no
            // face.
            if (v.size() < 3) continue;
            Vec3 centre{};
            for (Vec3 p : v) centre += p;
            centre = centre / static_cast<float>(v.size());
            // Outward: away from the axis at the face's height.
            if (Vec3::Dot(NormalOf(v), Vec3{centre.x, 0, centre.z}) < 0) std::reverse(v.begin(), v.end());
            out.push_back(v);
        }
    }
    // Closes an end ring with a single polygon of as many corners as there are sides, facing up
    // for the top and down for the bottom.
    auto cap = [&](std::size_t ring, bool top) {
        Polygon v;
        for (int s = 0; s < sides; ++s) v.push_back(at(ring, top ? sides - s : s));
        if ((NormalOf(v).y > 0) != top) std::reverse(v.begin(), v.end());
        out.push_back(v);
    };
    if (capTop) cap(0, true);
    if (capBottom) cap(profile.size() - 1, false);
    return out;
}

// A sphere (cylinderHalf 0) or a capsule: two hemispheres apart by twice cylinderHalf.
std::vector<Polygon> Sphere(float cylinderHalf, int quarterRings, int sides) {
    std::vector<std::pair<float, float>> profile;
    for (int i = 0; i <= quarterRings; ++i) {  // upper hemisphere, pole first
        float a = eng::kPi * 0.5f * static_cast<float>(i) / static_cast<float>(quarterRings);
        profile.push_back({0.5f * std::sin(a), 0.5f * std::cos(a) + cylinderHalf});
    }
    // Starts again at full radius, so the profile has two equator rings. For a capsule with
    // cylinderHalf 0.5 they lie at y 0.5 and -0.5 and Revolve spans the straight wall between
    // them; the poles at 1 and -1 give the height of 2 passed to Indexed.
    for (int i = 0; i <= quarterRings; ++i) {
        float a = eng::kPi * 0.5f * static_cast<float>(i) / static_cast<float>(quarterRings);
        profile.push_back({0.5f * std::cos(a), -0.5f * std::sin(a) - cylinderHalf});
    }
    return Revolve(profile, sides, false, false);
}

// One face holds the whole outline, so sides must not exceed kMaxCorners.
std::vector<Polygon> FlatPolygon(int sides, float radius) {
    Polygon v;
    for (int s = 0; s < sides; ++s) {
        float a = -2.0f * eng::kPi * static_cast<float>(s) / static_cast<float>(sides);
        v.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    if (NormalOf(v).y < 0) std::reverse(v.begin(), v.end());
    return {v};
}

// An annulus is not convex, so it is cut into one quad per side, each convex by itself.
std::vector<Polygon> Ring(int sides, float inner, float outer) {
    std::vector<Polygon> out;
    for (int s = 0; s < sides; ++s) {
        float a0 = 2.0f * eng::kPi * static_cast<float>(s) / static_cast<float>(sides);
        float a1 = 2.0f * eng::kPi * static_cast<float>(s + 1) / static_cast<float>(sides);
        Polygon v = {{outer * std::cos(a0), 0, outer * std::sin(a0)},
                     {inner * std::cos(a0), 0, inner * std::sin(a0)},
                     {inner * std::cos(a1), 0, inner * std::sin(a1)},
                     {outer * std::cos(a1), 0, outer * std::sin(a1)}};
        if (NormalOf(v).y < 0) std::reverse(v.begin(), v.end());
        out.push_back(v);
    }
    return out;
}

// Caps and discs are single faces, so these counts are also face corner counts and must stay
// within kMaxCorners; 28 is the largest.
constexpr int kSides = 12, kCoarseSides = 8, kCoarsestSides = 6;
constexpr int kFlatSides = 28, kCoarseFlatSides = 14;

}  // namespace

SceneMeshes::SceneMeshes()
    : cube_(Indexed(Cube(), false, false, 1.0f)),
      sphere_(Indexed(Sphere(0, 4, kSides), false, false, 1.0f)),
      sphereCoarse_(Indexed(Sphere(0, 3, kCoarseSides), false, false, 1.0f)),
      sphereCoarsest_(Indexed(Sphere(0, 2, kCoarsestSides), false, false, 1.0f)),
      capsule_(Indexed(Sphere(0.5f, 4, kSides), false, false, 2.0f)),
      capsuleCoarse_(Indexed(Sphere(0.5f, 3, kCoarseSides), false, false, 2.0f)),
      capsuleCoarsest_(Indexed(Sphere(0.5f, 2, kCoarsestSides), false, false, 2.0f)),
      cylinder_(Indexed(Revolve({{0.5f, 1.0f}, {0.5f, -1.0f}}, kSides, true, true), false, false, 2.0f)),
      cylinderCoarse_(Indexed(Revolve({{0.5f, 1.0f}, {0.5f, -1.0f}}, kCoarseSides, true, true), false, false, 2.0f)),
      quad_(Indexed({{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}}, true, true, 1.0f)),
      plane_(Indexed({{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}}, true, true, 1.0f)),
      disc_(Indexed(FlatPolygon(kFlatSides, 0.5f), true, true, 1.0f)),
      discCoarse_(Indexed(FlatPolygon(kCoarseFlatSides, 0.5f), true, true, 1.0f)),
      ring_(Indexed(Ring(kFlatSides, 0.4f, 0.5f), true, true, 1.0f)),
      ringCoarse_(Indexed(Ring(kCoarseFlatSides, 0.4f, 0.5f), true, true, 1.0f)),
      cone_(Indexed(Revolve({{0.0f, 1.0f}, {0.5f, 0.0f}}, kSides, false, true), false, false, 1.0f)),
      coneCoarse_(Indexed(Revolve({{0.0f, 1.0f}, {0.5f, 0.0f}}, kCoarseSides, false, true), false, false, 1.0f)),
      pyramid_(Indexed(Revolve({{0.0f, 1.0f}, {0.7071f, 0.0f}}, 4, false, true), false, false, 1.0f)) {
    // These links are addresses of members of this object, so a copy would still point into the
    // original. Use the instance from Get.
    sphere_.coarse = &sphereCoarse_;
    sphereCoarse_.coarse = &sphereCoarsest_;
    capsule_.coarse = &capsuleCoarse_;
    capsuleCoarse_.coarse = &capsuleCoarsest_;
    cylinder_.coarse = &cylinderCoarse_;
    cone_.coarse = &coneCoarse_;
    disc_.coarse = &discCoarse_;
    ring_.coarse = &ringCoarse_;
    // Only the full meshes are compared, since a coarser level has fewer corners. A new shape must
    // join this list to be counted.
    for (const SceneMesh* m :
         {&cube_, &sphere_, &capsule_, &cylinder_, &quad_, &plane_, &disc_, &ring_, &cone_, &pyramid_})
        largestVertices_ = std::max(largestVertices_, static_cast<int>(m->vertices.size()));
}

// The instance is built on the first call, and C++ guarantees that this happens once even when
// threads race for it.
const SceneMeshes& SceneMeshes::Get() {
    static const SceneMeshes meshes;
    return meshes;
}

// Returns the full level; coarser ones are reached through its coarse link. unknown is written on
// each call, so it must not be null.
const SceneMesh& SceneMeshes::For(const eng::MeshRenderer& r, bool* unknown) const {
    *unknown = false;
    switch (r.mesh) {
        case eng::MeshKind::Cube: return cube_;
        case eng::MeshKind::Sphere: return sphere_;
        case eng::MeshKind::Capsule: return capsule_;
        case eng::MeshKind::Cylinder: return cylinder_;
        case eng::MeshKind::Quad: return quad_;
        case eng::MeshKind::Plane: return plane_;
        case eng::MeshKind::Named:
            if (r.meshName == "disc") return disc_;
            if (r.meshName == "ring") return ring_;
            if (r.meshName == "cone") return cone_;
            if (r.meshName == "pyramid") return pyramid_;
            *unknown = true;
            return cube_;
    }
    // Reached by a kind without a case above; unknown stays false here, unlike for a missing name.
    return cube_;
}

}  // namespace ba::sdl
