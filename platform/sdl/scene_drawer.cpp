#include "platform/sdl/scene_drawer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/render/virtual_camera.h"
#include "platform/sdl/scene_meshes.h"

namespace ba::sdl {

using eng::Color;
using eng::Vec3;

namespace {

// Below these radii on screen, in pixels, a round shape takes its first and
// its second coarser mesh.
constexpr float kCoarseBelowPixels[] = {12.0f, 9.0f};
// Below this radius a particle is a square instead of a hexagon.
constexpr float kSquareParticleBelowPixels = 3.0f;
// Sides of a shock wave on the ground, and of a blast's rings.
constexpr int kShockwaveSides = 32;
constexpr int kBlastSides = 36;
// A blast's white flash of the whole view lasts this share of its sweep, and
// its kick moves the view by up to this many metres (on top of the camera's
// own shake; drawn only, so where a touch lands is unchanged).
constexpr float kScreenFlashShare = 0.3f;
constexpr float kKickMetres = 0.9f;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(eng::Clamp01(v) * 255.0f + 0.5f); }

// In view space the camera sits at the origin and z grows away from it, so z serves as the depth
// throughout.
Vec3 ToView(const ViewParams& v, Vec3 world) { return v.inverseRotation * (world - v.position); }

// Divides by z, so callers first clip or reject what lies before the near plane. Screen y grows
// downwards, hence the minus; a point on the view axis lands in the middle.
SDL_FPoint Project(const ViewParams& v, Vec3 local) {
    float nx = local.x / (local.z * v.tanHalf * v.aspect);
    float ny = local.y / (local.z * v.tanHalf);
    return {(0.5f + 0.5f * nx) * v.width, (0.5f - 0.5f * ny) * v.height};
}

// Float keys that sort as unsigned integers in the floats' order.
std::uint32_t Ordered(float f) {
    // Negative floats grow in magnitude as their bits grow, so they are inverted; positive ones
    // get the top bit and land above them. 1.0 becomes 0xBF800000 and -1.0 becomes 0x407FFFFF.
    const auto u = std::bit_cast<std::uint32_t>(f);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// Ground first (layer 0, lowest first, then in the order added), then
// objects (layer 1, farthest first); the triangle's index breaks ties.
std::uint64_t SortKey(int layer, float depth, std::size_t index) {
    // Bit 63 holds the layer, bits 31 to 62 the depth and bits 0 to 30 the index, so a frame must
    // stay below 2^31 triangles. Inverting the depth of objects gives the farthest the smallest
    // key, which is painted first.
    const std::uint64_t d = layer == 0 ? Ordered(depth) : ~Ordered(depth);
    return (std::uint64_t{layer == 0 ? 0u : 1u} << 63) | (d << 31) | static_cast<std::uint64_t>(index);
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
    return {r.ResolveColor(color, Color::White()),      r.ResolveColor(emission, Color::Black()),
            r.ResolveColor(flashColor, Color::White()), r.ResolveColor(fresnelColor, Color::White()),
            eng::Clamp01(r.ResolveFloat(flash, 0)),     eng::Clamp01(r.ResolveFloat(fresnel, 0))};
}

SDL_Color Shade(const Look& look, float light, float facing) {
    Color c{look.base.r * light + look.emission.r, look.base.g * light + look.emission.g,
            look.base.b * light + look.emission.b, look.base.a};
    // Rim light: strongest on faces seen edge-on, but visible on every face of a small unit.
    float rim = look.fresnel * (0.4f + 0.6f * (1.0f - facing));
    c = Color::Lerp(c, Color{look.fresnelColor.r, look.fresnelColor.g, look.fresnelColor.b, c.a}, rim);
    c = Color::Lerp(c, Color{look.flashColor.r, look.flashColor.g, look.flashColor.b, std::max(c.a, look.flash)},
                    look.flash);
    return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Points from the scene towards the light, in world space; Prepare turns it into view space.
const Vec3 kLight = Vec3{0.35f, 1.0f, -0.45f}.Normalized();

// Faces clipped at the near plane gain at most one corner.
constexpr int kMaxClipped = SceneMeshes::kMaxCorners + 1;

// Most triangles a shape can give: every face drawn and clipped.
std::size_t MostTriangles(const SceneMesh& m) { return static_cast<std::size_t>(m.triangles) + m.faces.size(); }

// The strongest blast in play shakes the view, hardest at its start.
Vec3 BlastKick() {
    float strength = 0, clock = 0;
    for (const eng::ParticleEffect* fx : eng::RenderWorld::ParticleEffects()) {
        if (!fx->IsActiveAndEnabled() || fx->look != "blast" || !fx->IsPlaying() || fx->duration <= 0) continue;
        // Up in the first moments (as the blast arrives), then dying away.
        const float k = eng::Clamp01(fx->time() / (fx->duration * 1.4f));
        const float kick = std::min(1.0f, k / 0.15f) * (1.0f - k) * (1.0f - k);
        if (kick > strength) {
            strength = kick;
            clock = fx->time();
        }
    }
    if (strength <= 0) return {};
    return Vec3{eng::ValueNoise(clock * 40.0f, 11), eng::ValueNoise(clock * 40.0f, 23), 0} * (kKickMetres * strength);
}

}  // namespace

ViewParams ViewOf(const eng::Camera& camera, int width, int height) {
    ViewParams v;
    v.position = camera.viewPosition();
    v.inverseRotation = camera.viewRotation().Inverse();
    // The field of view is the full vertical angle. Keeping it between 1 and 179 degrees keeps the
    // tangent finite and above zero, as Project divides by it.
    v.tanHalf = std::tan(eng::Clamp(camera.fieldOfView, 1.0f, 179.0f) * eng::kDeg2Rad * 0.5f);
    v.aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    // A near plane above zero is what makes the division by z in Project valid for points that
    // pass it.
    v.nearZ = std::max(0.01f, camera.nearClipPlane);
    v.farZ = std::max(v.nearZ, camera.farClipPlane);
    v.width = static_cast<float>(width);
    v.height = static_cast<float>(height);
    return v;
}

// Returns false, with both outputs untouched, for a point before the near plane. A point beyond
// the screen's edges still returns true with its coordinates outside the picture.
bool ToScreen(const ViewParams& view, Vec3 world, SDL_FPoint* screen, float* depth) {
    const Vec3 local = ToView(view, world);
    if (local.z < view.nearZ) return false;
    *screen = Project(view, local);
    *depth = local.z;
    return true;
}

float PixelsPerMetre(const ViewParams& view, float depth) {
    return 0.5f * view.height / view.tanHalf / std::max(depth, 1e-3f);
}

SceneDrawer::SceneDrawer() {
    keys_.reserve(kInitialTriangles);
    verts_.reserve(kInitialTriangles * 3);
    ordered_.reserve(kInitialTriangles * 3);
    // Sized for the largest mesh, so that AddMesh can write its corners by index without growing
    // anything.
    const std::size_t corners = static_cast<std::size_t>(SceneMeshes::Get().largestVertexCount());
    viewCorners_.resize(corners);
    screenCorners_.resize(corners);
}

// Only ever grows. The three buffers must keep the ratio of three vertices to a key, because Draw
// checks the capacity of keys_ alone.
void SceneDrawer::Reserve(std::size_t triangles) {
    if (triangles <= keys_.capacity()) return;
    eng::Log::Message("Scene drawer: room for " + std::to_string(triangles) + " triangles, up from " +
                      std::to_string(keys_.capacity()));
    keys_.reserve(triangles);
    verts_.reserve(triangles * 3);
    ordered_.reserve(triangles * 3);
}

void SceneDrawer::Prepare(const eng::Camera& camera, int width, int height) {
    view_ = ViewOf(camera, width, height);
    view_.position += camera.viewRotation() * BlastKick();
    lightView_ = view_.inverseRotation * kLight;
    focal_ = 0.5f * view_.height / view_.tanHalf;
}

// Cuts a convex polygon into a fan around its first corner: n corners give n - 2 triangles, and
// fewer than three give none. All of them carry the same depth, so the index keeps them in order.
void SceneDrawer::AddScreenPolygon(const SDL_FPoint* screen, int n, SDL_Color color, int layer, float depth) {
    for (int i = 1; i + 1 < n; ++i) {
        // The index is read before the push, so it equals the number of the triangle whose three
        // vertices follow.
        keys_.push_back(SortKey(layer, depth, keys_.size()));
        verts_.push_back({screen[0], color, {0, 0}});
        verts_.push_back({screen[i], color, {0, 0}});
        verts_.push_back({screen[i + 1], color, {0, 0}});
    }
}

void SceneDrawer::AddViewPolygon(const Vec3* in, int n, SDL_Color color, int layer, float groundHeight) {
    if (n < 3 || n > SceneMeshes::kMaxCorners) return;
    // Keep the part in front of the near plane (Sutherland-Hodgman, one plane).
    Vec3 out[kMaxClipped];
    int m = 0;
    const float nz = view_.nearZ;
    for (int i = 0; i < n; ++i) {
        Vec3 a = in[i], b = in[(i + 1) % n];
        bool ain = a.z >= nz, bin = b.z >= nz;
        if (ain) out[m++] = a;
        if (ain != bin) {
            // Where the edge meets the near plane: from z = 0 to z = 1 with the plane at 0.25, t
            // is 0.25. The ends lie on different sides, so the divisor is not zero.
            float t = (nz - a.z) / (b.z - a.z);
            out[m++] = a + (b - a) * t;
        }
    }
    // Nothing, or less than a triangle, lies in front of the plane.
    if (m < 3) return;
    float depth = 0;
    SDL_FPoint screen[kMaxClipped];
    for (int i = 0; i < m; ++i) {
        depth += out[i].z;
        screen[i] = Project(view_, out[i]);
    }
    // Ground sorts by the height handed in; objects sort by the mean depth of the corners left
    // after clipping.
    AddScreenPolygon(screen, m, color, layer, layer == 0 ? groundHeight : depth / static_cast<float>(m));
}

void SceneDrawer::RememberPoses() {
    const auto& renderers = eng::RenderWorld::MeshRenderers();
    if (poses_.size() < renderers.size()) poses_.resize(renderers.size() + renderers.size() / 2);
    for (std::size_t i = 0; i < poses_.size(); ++i) {
        if (i >= renderers.size() || !renderers[i]->isVisible()) {
            poses_[i] = {};
            continue;
        }
        const eng::Mat4& m = renderers[i]->transform().LocalToWorld();
        poses_[i] = {renderers[i], {m.at(0, 3), m.at(1, 3), m.at(2, 3)}};
    }
}

void SceneDrawer::AddMesh(const eng::MeshRenderer& r, const SceneMesh& fullMesh, std::size_t index) {
    eng::Mat4 m = r.transform().LocalToWorld();
    if (blend_ < 1 && index < poses_.size() && poses_[index].renderer == &r) {
        // Further than this in one step is a jump (a respawn), not a glide.
        constexpr float kLongestGlide = 2.0f;
        const Vec3 now{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
        const Vec3 before = poses_[index].position;
        if ((now - before).Length() < kLongestGlide) {
            const Vec3 p = before + (now - before) * blend_;
            m.at(0, 3) = p.x;
            m.at(1, 3) = p.y;
            m.at(2, 3) = p.z;
        }
    }
    const Vec3 ax = m.MultiplyVector({1, 0, 0}), ay = m.MultiplyVector({0, 1, 0}), az = m.MultiplyVector({0, 0, 1});
    const Vec3 origin = m.MultiplyPoint({0, 0, 0});

    // The whole shape against the view, by its bounding sphere.
    const float scale = std::max({ax.Length(), ay.Length(), az.Length()});
    const Vec3 centre = ToView(view_, m.MultiplyPoint(fullMesh.centre));
    const float radius = fullMesh.radius * scale;
    if (centre.z + radius < view_.nearZ || centre.z - radius > view_.farZ) return;
    const float tanX = view_.tanHalf * view_.aspect, tanY = view_.tanHalf;
    if (std::fabs(centre.x) - centre.z * tanX > radius * std::sqrt(1.0f + tanX * tanX)) return;
    if (std::fabs(centre.y) - centre.z * tanY > radius * std::sqrt(1.0f + tanY * tanY)) return;

    const Look look = LookOf(r);
    if (look.base.a <= 0.0f && look.flash <= 0.0f) return;

    const bool crossesNear = centre.z - radius < view_.nearZ;
    const SceneMesh* chosen = &fullMesh;
    if (!crossesNear) {
        const float pixels = radius * focal_ / centre.z;
        for (float below : kCoarseBelowPixels)
            if (chosen->coarse && pixels < below) chosen = chosen->coarse;
    }
    const SceneMesh& mesh = *chosen;

    // A shape squashed flat and lying level (a disc made of a cylinder, a
    // thin slab) belongs to the ground like a plane does.
    const float heightAxis = (ay * mesh.height).Length();
    const bool squashed =
        heightAxis < 0.08f * std::min(ax.Length(), az.Length()) && std::fabs(ay.Normalized().y) > 0.9f;

    // Model to view in one affine step: columns vx, vy, vz and offset vo.
    const Vec3 vx = view_.inverseRotation * ax, vy = view_.inverseRotation * ay, vz = view_.inverseRotation * az;
    const Vec3 vo = ToView(view_, origin);
    const std::size_t corners = mesh.vertices.size();
    for (std::size_t i = 0; i < corners; ++i) {
        const Vec3 p = mesh.vertices[i];
        viewCorners_[i] = vx * p.x + vy * p.y + vz * p.z + vo;
        if (!crossesNear) screenCorners_[i] = Project(view_, viewCorners_[i]);
    }

    const std::size_t before = keys_.size();
    for (const SceneMesh::Face& f : mesh.faces) {
        const std::uint16_t* idx = mesh.indices.data() + f.first;
        const int n = f.count;
        Vec3 faceCentre{};
        for (int i = 0; i < n; ++i) faceCentre += viewCorners_[idx[i]];
        faceCentre = faceCentre / static_cast<float>(n);
        Vec3 normal = (vx * f.normal.x + vy * f.normal.y + vz * f.normal.z).Normalized();
        float facing = Vec3::Dot(normal, (-faceCentre).Normalized());
        if (facing < 0) {
            if (!mesh.twoSided) continue;
            normal = -normal;
            facing = -facing;
        }
        // Level faces of flat shapes, and of squashed ones, are ground; the
        // rim of a flat disc is a sliver, not worth drawing.
        const float up = std::fabs(Vec3::Dot(normal, view_.inverseRotation * Vec3{0, 1, 0}));
        const bool ground = (mesh.flat || squashed) && up > 0.9f;
        if (squashed && !ground) continue;
        const float light = 0.55f + 0.45f * std::max(0.0f, Vec3::Dot(normal, lightView_));
        const SDL_Color color = Shade(look, light, facing);
        const int layer = ground ? 0 : 1;
        if (crossesNear) {
            Vec3 poly[SceneMeshes::kMaxCorners];
            for (int i = 0; i < n; ++i) poly[i] = viewCorners_[idx[i]];
            AddViewPolygon(poly, n, color, layer, origin.y);
        } else {
            SDL_FPoint screen[SceneMeshes::kMaxCorners];
            for (int i = 0; i < n; ++i) screen[i] = screenCorners_[idx[i]];
            AddScreenPolygon(screen, n, color, layer, ground ? origin.y : faceCentre.z);
        }
    }
    if (keys_.size() > before) ++lastShapes_;
}

void SceneDrawer::AddParticles() {
    for (eng::ParticleEffect* fx : eng::RenderWorld::ParticleEffects()) {
        if (!fx->IsActiveAndEnabled()) continue;
        // A blast's ring and flash are drawn from its clock, whatever its particles do.
        if (fx->look == "blast") AddBlast(*fx);
        if (fx->particleCount() == 0) continue;
        // Looks: "smoke" and "aura" are bigger and softer dots; "ring" adds a
        // shock wave on the ground that follows the particles outward.
        float grow = 1.0f, fade = 1.0f;
        if (fx->look == "smoke") {
            grow = 1.6f;
            fade = 0.6f;
        } else if (fx->look == "aura") {
            grow = 1.3f;
            fade = 0.7f;
        } else if (fx->look == "ring") AddShockwave(*fx);
        for (const eng::Particle& p : fx->particles()) {
            Vec3 local = ToView(view_, p.position);
            if (local.z < view_.nearZ) continue;
            SDL_FPoint c = Project(view_, local);
            float radius = std::max(1.0f, 0.5f * grow * p.size * focal_ / local.z);
            if (c.x + radius < 0 || c.x - radius > view_.width || c.y + radius < 0 || c.y - radius > view_.height)
                continue;
            SDL_Color col{Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), Byte(p.color.a * fade)};
            const int sides = radius < kSquareParticleBelowPixels ? 4 : 6;
            SDL_FPoint dot[6];
            for (int i = 0; i < sides; ++i) {
                float a = 2.0f * eng::kPi * static_cast<float>(i) / static_cast<float>(sides);
                dot[i] = {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
            }
            AddScreenPolygon(dot, sides, col, 1, local.z - 0.05f);  // just in front of what emits them
        }
    }
}

// Derives a ring from where the particles are now: the outer radius is 1.2 times their mean level
// distance from the centre, so a mean of 2 m gives a ring from 1.92 to 2.4 m. The colour is that
// of the last particle, the alpha a mean. Needs at least one particle, which AddParticles has
// checked, as it divides by their number.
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
    // A ring still too small or already too faint to see is left out.
    if (reach < 0.05f || alpha <= 0.01f) return;
    SDL_Color col{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(alpha)};
    const float inner = reach * 0.8f;
    for (int i = 0; i < kShockwaveSides; ++i) {
        float a0 = 2.0f * eng::kPi * static_cast<float>(i) / kShockwaveSides;
        float a1 = 2.0f * eng::kPi * static_cast<float>(i + 1) / kShockwaveSides;
        Vec3 q[4] = {ToView(view_, centre + Vec3{reach * std::cos(a0), 0.02f, reach * std::sin(a0)}),
                     ToView(view_, centre + Vec3{inner * std::cos(a0), 0.02f, inner * std::sin(a0)}),
                     ToView(view_, centre + Vec3{inner * std::cos(a1), 0.02f, inner * std::sin(a1)}),
                     ToView(view_, centre + Vec3{reach * std::cos(a1), 0.02f, reach * std::sin(a1)})};
        // The lift of 0.02 is also the sort height, so the ring paints over ground at the effect's
        // own height.
        AddViewPolygon(q, 4, col, 0, centre.y + 0.02f);
    }
}

void SceneDrawer::AddBlast(const eng::ParticleEffect& fx) {
    if (!fx.IsPlaying() || fx.duration <= 0) return;
    const float t = eng::Clamp01(fx.time() / fx.duration);
    const float reach = fx.startSpeed * fx.duration;  // the effect is tuned to sweep out to the blast radius
    const Vec3 centre = fx.transform().position();
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float outer = std::max(0.05f, reach * eased), inner = outer * (t < 0.5f ? 0.78f : 0.9f);
    auto ring = [&](float r0, float r1, Color c, float lift) {
        const SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        for (int i = 0; i < kBlastSides; ++i) {
            const float a0 = 2.0f * eng::kPi * static_cast<float>(i) / kBlastSides;
            const float a1 = 2.0f * eng::kPi * static_cast<float>(i + 1) / kBlastSides;
            Vec3 q[4] = {ToView(view_, centre + Vec3{r1 * std::cos(a0), lift, r1 * std::sin(a0)}),
                         ToView(view_, centre + Vec3{r0 * std::cos(a0), lift, r0 * std::sin(a0)}),
                         ToView(view_, centre + Vec3{r0 * std::cos(a1), lift, r0 * std::sin(a1)}),
                         ToView(view_, centre + Vec3{r1 * std::cos(a1), lift, r1 * std::sin(a1)})};
            AddViewPolygon(q, 4, col, 0, centre.y + lift);
        }
    };
    // Above the buff areas and the units' rings on the ground.
    // The flash of the ground: white-hot at the start, gone by half the sweep.
    const float flash = std::max(0.0f, 1.0f - t * 2.0f);
    if (flash > 0) ring(0.0f, outer, Color{1.0f, 0.95f, 0.75f, 0.9f * flash}, 0.05f);
    // A dark scorch inside the front, then the bright front itself: it ends
    // on the blast's reach, so a player sees what it covered.
    const float scorch = 0.35f * eng::Clamp01((t - 0.3f) / 0.2f) * (1.0f - t);  // once the flash has gone
    if (scorch > 0) ring(0.0f, inner, Color{0.15f, 0.08f, 0.02f, scorch}, 0.055f);
    ring(inner, outer, Color{1.0f, 0.75f, 0.3f, 1.0f - 0.4f * t * t}, 0.06f);
    ring(outer, outer + reach * 0.05f, Color{1.0f, 1.0f, 0.85f, 1.0f - t}, 0.065f);
    // The whole view flashes white for the first moment.
    const float screenFlash = std::max(0.0f, 1.0f - t / kScreenFlashShare);
    if (screenFlash > 0) {
        const SDL_FPoint all[4] = {{0, 0}, {view_.width, 0}, {view_.width, view_.height}, {0, view_.height}};
        AddScreenPolygon(all, 4, SDL_Color{255, 250, 235, Byte(0.7f * screenFlash)}, 1, view_.nearZ);
    }
}

// Copies the triangles into painting order and sends them in runs of equal blending. Only
// neighbours in that order share a run, so batching does not change what covers what.
void SceneDrawer::Submit(SDL_Renderer* renderer) {
    std::sort(keys_.begin(), keys_.end());
    ordered_.clear();
    // Runs of opaque triangles go without blending, which SDL fills much faster.
    std::size_t runStart = 0;
    bool runOpaque = true;
    auto flush = [&](std::size_t end) {
        // Also covers a frame whose first triangle is translucent: the opaque run assumed at the
        // start is then empty.
        if (end == runStart) return;
        SDL_SetRenderDrawBlendMode(renderer, runOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, ordered_.data() + runStart, static_cast<int>(end - runStart), nullptr, 0);
        runStart = end;
    };
    for (std::uint64_t key : keys_) {
        // The low 31 bits are the triangle's index from SortKey.
        const std::size_t t = static_cast<std::size_t>(key & 0x7fffffffu);
        const SDL_Vertex* v = &verts_[t * 3];
        // One corner is enough, as AddScreenPolygon gives all three the same colour.
        const bool opaque = v[0].color.a == 255;
        if (opaque != runOpaque) {
            // Must come before runOpaque changes, because flush draws the finished run with the
            // old value.
            flush(ordered_.size());
            runOpaque = opaque;
        }
        ordered_.insert(ordered_.end(), v, v + 3);
    }
    flush(ordered_.size());
    // Leaves blending on for whatever is drawn after the scene.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SceneDrawer::Draw(SDL_Renderer* renderer, const eng::Camera& camera, int width, int height) {
    Prepare(camera, width, height);
    keys_.clear();
    verts_.clear();
    lastShapes_ = 0;

    // What this frame may need at most, so that buffers grow here and never
    // while faces are being added.
    const SceneMeshes& meshes = SceneMeshes::Get();
    const auto& renderers = eng::RenderWorld::MeshRenderers();
    if (visible_.capacity() < renderers.size()) visible_.reserve(renderers.size() + renderers.size() / 2);
    visible_.clear();
    std::size_t most = 0;
    for (std::size_t index = 0; index < renderers.size(); ++index) {
        eng::MeshRenderer* r = renderers[index];
        if (!r->isVisible()) continue;
        bool unknown = false;
        const SceneMesh& mesh = meshes.For(*r, &unknown);
        if (unknown && std::find(unknownMeshes_.begin(), unknownMeshes_.end(), r->meshName) == unknownMeshes_.end()) {
            unknownMeshes_.push_back(r->meshName);
            eng::Log::Error("No mesh named \"" + r->meshName + "\" (on \"" + r->gameObject().name() +
                            "\"); drawing a cube");
        }
        visible_.push_back({r, &mesh, index});
        most += MostTriangles(mesh);
    }
    for (eng::ParticleEffect* fx : eng::RenderWorld::ParticleEffects()) {
        if (!fx->IsActiveAndEnabled()) continue;
        if (fx->look == "blast") most += 4 * kBlastSides * 3 + 2;
        if (fx->particleCount() == 0) continue;
        most += static_cast<std::size_t>(fx->particleCount()) * 4;
        if (fx->look == "ring") most += kShockwaveSides * 3;
    }
    if (most > keys_.capacity()) Reserve(most + most / 2);

    for (const Visible& v : visible_) AddMesh(*v.renderer, *v.mesh, v.index);
    AddParticles();
    lastTriangles_ = static_cast<int>(keys_.size());
    if (!keys_.empty()) Submit(renderer);
}

}  // namespace ba::sdl
