#include "platform/sdl/scene_drawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"

namespace ba::sdl {

using eng::Color;
using eng::Vec3;

namespace {

// A face of a unit mesh in local space (convex, counter-clockwise seen from outside).
struct Face {
    std::vector<Vec3> v;
    Vec3 normal;
};

struct Mesh {
    std::vector<Face> faces;
    bool twoSided = false;
    bool flat = false;  // lies in a plane: a ground candidate
};

Face MakeFace(std::vector<Vec3> v) {
    Vec3 n = Vec3::Cross(v[1] - v[0], v[2] - v[0]).Normalized();
    return {std::move(v), n};
}

Mesh Cube() {
    Mesh m;
    const float h = 0.5f;
    Vec3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
    int f[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
    for (auto& q : f) m.faces.push_back(MakeFace({c[q[0]], c[q[1]], c[q[2]], c[q[3]]}));
    return m;
}

// Rings of a surface of revolution about y: (radius, y) pairs from top to bottom.
Mesh Revolve(const std::vector<std::pair<float, float>>& profile, int sides, bool capTop, bool capBottom) {
    Mesh m;
    auto at = [&](std::size_t ring, int s) {
        float a = 2.0f * eng::kPi * static_cast<float>(s) / static_cast<float>(sides);
        return Vec3{profile[ring].first * std::cos(a), profile[ring].second, profile[ring].first * std::sin(a)};
    };
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < sides; ++s) {
            Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            std::vector<Vec3> v;
            if (profile[r].first > 1e-4f) { v.push_back(a); v.push_back(b); }
            else v.push_back(a);
            if (profile[r + 1].first > 1e-4f) { v.push_back(c); v.push_back(d); }
            else v.push_back(d);
            if (v.size() < 3) continue;
            Face f = MakeFace(v);
            Vec3 centre{};
            for (Vec3 p : v) centre += p;
            centre = centre / static_cast<float>(v.size());
            // Smooth-ish shading: the normal points away from the axis at the face's height.
            Vec3 out{centre.x, 0, centre.z};
            if (Vec3::Dot(f.normal, out) < 0) {
                std::reverse(v.begin(), v.end());
                f = MakeFace(v);
            }
            m.faces.push_back(f);
        }
    }
    auto cap = [&](std::size_t ring, bool top) {
        std::vector<Vec3> v;
        for (int s = 0; s < sides; ++s) v.push_back(at(ring, top ? sides - s : s));
        Face f = MakeFace(v);
        if ((f.normal.y > 0) != top) {
            std::reverse(v.begin(), v.end());
            f = MakeFace(v);
        }
        m.faces.push_back(f);
    };
    if (capTop) cap(0, true);
    if (capBottom) cap(profile.size() - 1, false);
    return m;
}

Mesh Sphere(float cylinderHalf) {
    std::vector<std::pair<float, float>> profile;
    const int half = 4;
    for (int i = 0; i <= half; ++i) {  // upper hemisphere, pole first
        float a = eng::kPi * 0.5f * static_cast<float>(i) / half;
        profile.push_back({0.5f * std::sin(a), 0.5f * std::cos(a) + cylinderHalf});
    }
    for (int i = 0; i <= half; ++i) {
        float a = eng::kPi * 0.5f * static_cast<float>(i) / half;
        profile.push_back({0.5f * std::cos(a), -0.5f * std::sin(a) - cylinderHalf});
    }
    return Revolve(profile, 12, false, false);
}

Mesh FlatPolygon(int sides, float radius) {
    Mesh m;
    std::vector<Vec3> v;
    for (int s = 0; s < sides; ++s) {
        float a = -2.0f * eng::kPi * static_cast<float>(s) / static_cast<float>(sides);
        v.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    Face f = MakeFace(v);
    if (f.normal.y < 0) { std::reverse(v.begin(), v.end()); f = MakeFace(v); }
    m.faces.push_back(f);
    m.twoSided = m.flat = true;
    return m;
}

Mesh Ring(int sides, float inner, float outer) {
    Mesh m;
    for (int s = 0; s < sides; ++s) {
        float a0 = 2.0f * eng::kPi * static_cast<float>(s) / static_cast<float>(sides);
        float a1 = 2.0f * eng::kPi * static_cast<float>(s + 1) / static_cast<float>(sides);
        std::vector<Vec3> v = {{outer * std::cos(a0), 0, outer * std::sin(a0)}, {inner * std::cos(a0), 0, inner * std::sin(a0)},
                               {inner * std::cos(a1), 0, inner * std::sin(a1)}, {outer * std::cos(a1), 0, outer * std::sin(a1)}};
        Face f = MakeFace(v);
        if (f.normal.y < 0) { std::reverse(v.begin(), v.end()); f = MakeFace(v); }
        m.faces.push_back(f);
    }
    m.twoSided = m.flat = true;
    return m;
}

struct Meshes {
    Mesh cube = Cube();
    Mesh sphere = Sphere(0);
    Mesh capsule = Sphere(0.5f);
    Mesh cylinder = Revolve({{0.5f, 1.0f}, {0.5f, -1.0f}}, 12, true, true);
    Mesh quad = [] {
        Mesh m;
        m.faces.push_back(MakeFace({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}));
        m.twoSided = m.flat = true;
        return m;
    }();
    Mesh plane = [] {
        Mesh m;
        m.faces.push_back(MakeFace({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}));
        m.twoSided = m.flat = true;
        return m;
    }();
    Mesh disc = FlatPolygon(28, 0.5f);
    Mesh ring = Ring(28, 0.4f, 0.5f);
    Mesh cone = Revolve({{0.0f, 1.0f}, {0.5f, 0.0f}}, 12, false, true);
    Mesh pyramid = Revolve({{0.0f, 1.0f}, {0.7071f, 0.0f}}, 4, false, true);
};

const Meshes& AllMeshes() {
    static const Meshes m;
    return m;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(eng::Clamp01(v) * 255.0f + 0.5f); }

Vec3 ToView(const ViewParams& v, Vec3 world) { return v.inverseRotation * (world - v.position); }

SDL_FPoint Project(const ViewParams& v, Vec3 local) {
    float nx = local.x / (local.z * v.tanHalf * v.aspect);
    float ny = local.y / (local.z * v.tanHalf);
    return {(0.5f + 0.5f * nx) * v.width, (0.5f - 0.5f * ny) * v.height};
}

struct Look {
    Color base, emission, flashColor, fresnelColor;
    float flash, fresnel;
};

Look LookOf(const eng::MeshRenderer& r) {
    static const int color = eng::Shader::PropertyToID("_Color");
    static const int emission = eng::Shader::PropertyToID("_EmissionColor");
    static const int flash = eng::Shader::PropertyToID("_FlashAmount");
    static const int flashColor = eng::Shader::PropertyToID("_FlashColor");
    static const int fresnel = eng::Shader::PropertyToID("_Fresnel");
    static const int fresnelColor = eng::Shader::PropertyToID("_FresnelColor");
    return {r.ResolveColor(color, Color::White()), r.ResolveColor(emission, Color::Black()),
            r.ResolveColor(flashColor, Color::White()), r.ResolveColor(fresnelColor, Color::White()),
            eng::Clamp01(r.ResolveFloat(flash, 0)), eng::Clamp01(r.ResolveFloat(fresnel, 0))};
}

const Vec3 kLight = Vec3{0.35f, 1.0f, -0.45f}.Normalized();

}  // namespace

ViewParams ViewOf(const eng::Camera& camera, int width, int height) {
    ViewParams v;
    v.position = camera.viewPosition();
    v.inverseRotation = camera.viewRotation().Inverse();
    v.tanHalf = std::tan(eng::Clamp(camera.fieldOfView, 1.0f, 179.0f) * eng::kDeg2Rad * 0.5f);
    v.aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    v.nearZ = std::max(0.01f, camera.nearClipPlane);
    v.width = static_cast<float>(width);
    v.height = static_cast<float>(height);
    return v;
}

bool ToScreen(const ViewParams& view, Vec3 world, SDL_FPoint* screen, float* depth) {
    const Vec3 local = ToView(view, world);
    if (local.z < view.nearZ) return false;
    *screen = Project(view, local);
    *depth = local.z;
    return true;
}

float PixelsPerMetre(const ViewParams& view, float depth) { return 0.5f * view.height / view.tanHalf / std::max(depth, 1e-3f); }

SceneDrawer::SceneDrawer() {
    tris_.reserve(16384);
    verts_.reserve(16384 * 3);
    (void)AllMeshes();
}

void SceneDrawer::AddPolygon(const Vec3* world, int n, SDL_Color color, int layer, float groundHeight) {
    constexpr int kMax = 40;
    if (n < 3 || n > kMax - 8) return;
    Vec3 in[kMax], out[kMax];
    for (int i = 0; i < n; ++i) in[i] = ToView(view_, world[i]);
    // Keep the part in front of the near plane (Sutherland-Hodgman, one plane).
    int m = 0;
    const float nz = view_.nearZ;
    for (int i = 0; i < n; ++i) {
        Vec3 a = in[i], b = in[(i + 1) % n];
        bool ain = a.z >= nz, bin = b.z >= nz;
        if (ain) out[m++] = a;
        if (ain != bin) {
            float t = (nz - a.z) / (b.z - a.z);
            out[m++] = a + (b - a) * t;
        }
        if (m >= kMax - 1) break;
    }
    if (m < 3) return;
    float depth = 0;
    SDL_Vertex sv[kMax];
    for (int i = 0; i < m; ++i) {
        depth += out[i].z;
        sv[i].position = Project(view_, out[i]);
        sv[i].color = color;
        sv[i].tex_coord = {0, 0};
    }
    depth /= static_cast<float>(m);
    for (int i = 1; i + 1 < m; ++i) {
        if (tris_.size() == tris_.capacity()) {  // never grow mid-frame
            if (!overflowReported_) eng::Log::Warning("Scene has more faces than the drawer holds; some are not drawn");
            overflowReported_ = true;
            return;
        }
        Tri t;
        t.v[0] = sv[0];
        t.v[1] = sv[i];
        t.v[2] = sv[i + 1];
        t.depth = layer == 0 ? groundHeight : depth;
        t.layer = layer;
        t.order = order_;
        tris_.push_back(t);
    }
}

void SceneDrawer::AddMesh(const eng::MeshRenderer& r) {
    const Meshes& all = AllMeshes();
    const Mesh* mesh = &all.cube;
    switch (r.mesh) {
        case eng::MeshKind::Cube: mesh = &all.cube; break;
        case eng::MeshKind::Sphere: mesh = &all.sphere; break;
        case eng::MeshKind::Capsule: mesh = &all.capsule; break;
        case eng::MeshKind::Cylinder: mesh = &all.cylinder; break;
        case eng::MeshKind::Quad: mesh = &all.quad; break;
        case eng::MeshKind::Plane: mesh = &all.plane; break;
        case eng::MeshKind::Named:
            if (r.meshName == "disc") mesh = &all.disc;
            else if (r.meshName == "ring") mesh = &all.ring;
            else if (r.meshName == "cone") mesh = &all.cone;
            else if (r.meshName == "pyramid") mesh = &all.pyramid;
            else if (std::find(unknownMeshes_.begin(), unknownMeshes_.end(), r.meshName) == unknownMeshes_.end()) {
                unknownMeshes_.push_back(r.meshName);
                eng::Log::Error("No mesh named \"" + r.meshName + "\" (on \"" + r.gameObject().name() + "\"); drawing a cube");
            }
            break;
    }
    const eng::Mat4 m = r.transform().LocalToWorld();
    Vec3 origin = m.MultiplyPoint({0, 0, 0});
    // A shape squashed flat and lying level (a disc made of a cylinder, a
    // thin slab) belongs to the ground like a plane does.
    float height = mesh == &all.cylinder || mesh == &all.capsule ? 2.0f : 1.0f;
    Vec3 ax = m.MultiplyVector({1, 0, 0}), ay = m.MultiplyVector({0, height, 0}), az = m.MultiplyVector({0, 0, 1});
    bool squashed = ay.Length() < 0.08f * std::min(ax.Length(), az.Length()) && std::fabs(ay.Normalized().y) > 0.9f;
    Look look = LookOf(r);
    if (look.base.a <= 0.0f && look.flash <= 0.0f) return;
    ++order_;
    for (const Face& f : mesh->faces) {
        Vec3 world[40];
        int n = static_cast<int>(std::min<std::size_t>(f.v.size(), 32));
        Vec3 centre{};
        for (int i = 0; i < n; ++i) {
            world[i] = m.MultiplyPoint(f.v[static_cast<std::size_t>(i)]);
            centre += world[i];
        }
        centre = centre / static_cast<float>(n);
        Vec3 normal = m.MultiplyVector(f.normal).Normalized();
        Vec3 toCam = (view_.position - centre).Normalized();
        float facing = Vec3::Dot(normal, toCam);
        if (facing < 0) {
            if (!mesh->twoSided) continue;
            normal = -normal;
            facing = -facing;
            std::reverse(world, world + n);
        }
        float light = 0.55f + 0.45f * std::max(0.0f, Vec3::Dot(normal, kLight));
        Color c{look.base.r * light + look.emission.r, look.base.g * light + look.emission.g,
                look.base.b * light + look.emission.b, look.base.a};
        // Rim light: strongest on faces seen edge-on, but visible on every face of a small unit.
        float rim = look.fresnel * (0.4f + 0.6f * (1.0f - facing));
        c = Color::Lerp(c, Color{look.fresnelColor.r, look.fresnelColor.g, look.fresnelColor.b, c.a}, rim);
        c = Color::Lerp(c, Color{look.flashColor.r, look.flashColor.g, look.flashColor.b, std::max(c.a, look.flash)}, look.flash);
        bool ground = (mesh->flat || squashed) && std::fabs(normal.y) > 0.9f;
        if (squashed && !ground) continue;  // the rim of a flat disc is a sliver: not worth sorting
        AddPolygon(world, n, SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, ground ? 0 : 1, origin.y);
    }
}

void SceneDrawer::AddParticles() {
    const float focal = 0.5f * view_.height / view_.tanHalf;
    for (eng::ParticleEffect* fx : eng::RenderWorld::ParticleEffects()) {
        if (!fx->IsActiveAndEnabled()) continue;
        // A blast's ring and flash are drawn from its clock, whatever its particles do.
        if (fx->look == "blast") AddBlast(*fx);
        if (fx->particleCount() == 0) continue;
        ++order_;
        // Looks: "smoke" and "aura" are bigger and softer dots; "ring" adds a
        // shock wave on the ground that follows the particles outward.
        float grow = 1.0f, fade = 1.0f;
        if (fx->look == "smoke") { grow = 1.6f; fade = 0.6f; }
        else if (fx->look == "aura") { grow = 1.3f; fade = 0.7f; }
        else if (fx->look == "ring") AddShockwave(*fx);
        for (const eng::Particle& p : fx->particles()) {
            Vec3 local = ToView(view_, p.position);
            if (local.z < view_.nearZ) continue;
            SDL_FPoint c = Project(view_, local);
            float radius = std::max(1.0f, 0.5f * grow * p.size * focal / local.z);
            SDL_Color col{Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), Byte(p.color.a * fade)};
            constexpr int kSides = 6;
            for (int i = 0; i < kSides; ++i) {
                if (tris_.size() == tris_.capacity()) return;
                float a0 = 2.0f * eng::kPi * static_cast<float>(i) / kSides;
                float a1 = 2.0f * eng::kPi * static_cast<float>(i + 1) / kSides;
                Tri t;
                t.v[0] = {c, col, {0, 0}};
                t.v[1] = {{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)}, col, {0, 0}};
                t.v[2] = {{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)}, col, {0, 0}};
                t.depth = local.z - 0.05f;  // just in front of what emits them
                t.layer = 1;
                t.order = order_;
                tris_.push_back(t);
            }
        }
    }
}

void SceneDrawer::AddShockwave(const eng::ParticleEffect& fx) {
    Vec3 centre = fx.transform().position();
    float reach = 0, alpha = 0;
    Color tint{};
    for (const eng::Particle& p : fx.particles()) {
        Vec3 d = p.position - centre;
        reach += std::sqrt(d.x * d.x + d.z * d.z);
        alpha += p.color.a;
        tint = p.color;
    }
    float n = static_cast<float>(fx.particleCount());
    reach = reach / n * 1.2f;
    alpha = alpha / n * 0.7f;
    if (reach < 0.05f || alpha <= 0.01f) return;
    SDL_Color col{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(alpha)};
    constexpr int kSides = 32;
    const float inner = reach * 0.8f;
    for (int i = 0; i < kSides; ++i) {
        float a0 = 2.0f * eng::kPi * static_cast<float>(i) / kSides, a1 = 2.0f * eng::kPi * static_cast<float>(i + 1) / kSides;
        Vec3 q[4] = {centre + Vec3{reach * std::cos(a0), 0.02f, reach * std::sin(a0)},
                     centre + Vec3{inner * std::cos(a0), 0.02f, inner * std::sin(a0)},
                     centre + Vec3{inner * std::cos(a1), 0.02f, inner * std::sin(a1)},
                     centre + Vec3{reach * std::cos(a1), 0.02f, reach * std::sin(a1)}};
        AddPolygon(q, 4, col, 0, centre.y + 0.02f);
    }
}

void SceneDrawer::AddBlast(const eng::ParticleEffect& fx) {
    if (!fx.IsPlaying() || fx.duration <= 0) return;
    const float t = eng::Clamp01(fx.time() / fx.duration);
    const float reach = fx.startSpeed * fx.duration;  // the effect is tuned to sweep out to the blast radius
    const Vec3 centre = fx.transform().position();
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float outer = std::max(0.05f, reach * eased), inner = outer * (t < 0.5f ? 0.78f : 0.9f);
    constexpr int kSides = 36;
    auto ring = [&](float r0, float r1, Color c, float lift) {
        const SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        for (int i = 0; i < kSides; ++i) {
            const float a0 = 2.0f * eng::kPi * static_cast<float>(i) / kSides;
            const float a1 = 2.0f * eng::kPi * static_cast<float>(i + 1) / kSides;
            Vec3 q[4] = {centre + Vec3{r1 * std::cos(a0), lift, r1 * std::sin(a0)},
                         centre + Vec3{r0 * std::cos(a0), lift, r0 * std::sin(a0)},
                         centre + Vec3{r0 * std::cos(a1), lift, r0 * std::sin(a1)},
                         centre + Vec3{r1 * std::cos(a1), lift, r1 * std::sin(a1)}};
            AddPolygon(q, 4, col, 0, centre.y + lift);
        }
    };
    // The flash of the ground: white-hot at the start, gone by half the sweep.
    const float flash = std::max(0.0f, 1.0f - t * 2.0f);
    if (flash > 0) ring(0.0f, outer, Color{1.0f, 0.95f, 0.75f, 0.9f * flash}, 0.03f);
    ring(inner, outer, Color{1.0f, 0.75f, 0.3f, 1.0f - 0.4f * t * t}, 0.04f);
}

void SceneDrawer::Draw(SDL_Renderer* renderer, const eng::Camera& camera, int width, int height) {
    view_ = ViewOf(camera, width, height);
    tris_.clear();
    order_ = 0;
    for (eng::MeshRenderer* r : eng::RenderWorld::MeshRenderers())
        if (r->isVisible()) AddMesh(*r);
    AddParticles();
    std::sort(tris_.begin(), tris_.end(), [](const Tri& a, const Tri& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.layer == 0) return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
        return a.depth > b.depth;
    });
    verts_.clear();
    for (const Tri& t : tris_) {
        verts_.push_back(t.v[0]);
        verts_.push_back(t.v[1]);
        verts_.push_back(t.v[2]);
    }
    lastTriangles_ = static_cast<int>(tris_.size());
    if (!verts_.empty()) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
    }
}

}  // namespace ba::sdl
