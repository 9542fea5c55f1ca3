#include "src/tools/render_utilities.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_local.h"
#include "engine/core/log.h"

namespace ba::MorloUtilities {
namespace {

eng::EngineLocal<std::unique_ptr<eng::MaterialPropertyBlock>> g_sharedBlock;

std::unique_ptr<eng::MaterialPropertyBlock>& SharedBlock() { return g_sharedBlock; }

void Apply(eng::MeshRenderer* render, const char* who) {
    if (!render) {
        eng::Log::Error(std::string(who) + ": no renderer given");
        return;
    }
    render->SetPropertyBlock(PropertyBlock());
}

// Rounds half to even, as the sprite rules ask.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

eng::Color Average(const eng::Texture& tex, int x0, int y0, int w, int h) {
    double r = 0, g = 0, b = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const eng::Color c = tex.GetPixel(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    const double n = static_cast<double>(w) * static_cast<double>(h);
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.0f};
}

}  // namespace

eng::MaterialPropertyBlock& PropertyBlock() {
    auto& block = SharedBlock();
    if (!block) block = std::make_unique<eng::MaterialPropertyBlock>();
    return *block;
}

void ClearMaterialPropertyBlock() { PropertyBlock().Clear(); }

void ChangeMaterialColor(eng::MeshRenderer* render, eng::Color newColor, std::string_view propertyName) {
    PropertyBlock().SetColor(propertyName, newColor);
    Apply(render, "ChangeMaterialColor");
}

void ChangeMaterialTexture(eng::MeshRenderer* render, const eng::Texture* newTexture, std::string_view propertyName) {
    PropertyBlock().SetTexture(propertyName, newTexture);
    Apply(render, "ChangeMaterialTexture");
}

void ChangeMaterialColorAndTexture(eng::MeshRenderer* render, eng::Color newColor, const eng::Texture* newTexture,
                                   std::string_view colorPropertyName, std::string_view texturePropertyName) {
    PropertyBlock().SetColor(colorPropertyName, newColor);
    PropertyBlock().SetTexture(texturePropertyName, newTexture);
    Apply(render, "ChangeMaterialColorAndTexture");
}

eng::Color GetPredominantColorFormSprite(const eng::Sprite* sprite) {
    if (!sprite || !sprite->texture) {
        eng::Log::Error("GetPredominantColorFormSprite: no sprite or no texture");
        return eng::Color::Black();
    }
    const int w = RoundHalfEven(sprite->rect.width);
    const int h = RoundHalfEven(sprite->rect.height);
    if (w <= 0 || h <= 0) {
        eng::Log::Error("GetPredominantColorFormSprite: the sprite " + sprite->name + " has an empty rectangle");
        return eng::Color::Black();
    }
    const eng::Vec2 centre = sprite->rect.Center();
    const int x = RoundHalfEven(centre.x - static_cast<float>(w / 2));
    const int y = RoundHalfEven(centre.y - static_cast<float>(h / 2));
    return Average(*sprite->texture, x, y, w, h);
}

eng::Color GetPredominantColor(const eng::Texture* texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        eng::Log::Error("GetPredominantColor: no texture");
        return eng::Color::Black();
    }
    return Average(*texture, 0, 0, texture->width(), texture->height());
}

eng::Routine Ragdoll(eng::Ref<eng::GameObject> ragdoll, eng::Ref<eng::Animator> ragdollAnimator,
                     eng::Ref<eng::Animator> sourceAnimator, eng::Ref<eng::GameObject> mainMesh) {
    if (ragdoll) ragdoll->SetActive(true);
    if (ragdollAnimator) {
        ragdollAnimator->SetEnabled(true);
        if (sourceAnimator && !sourceAnimator->currentState().empty()) {
            // The pose of the source: its state, at its time in that state down
            // to a whole frame. Deliberately not frame = trunc(blend weight x
            // clip length x frame rate) played at normalized time frame /
            // length: that formula never reads where the source is (the blend
            // weight is not a position, and a frame count over seconds is not
            // a fraction of the state; one clip at full weight always gives 30
            // whole cycles, the first pose of a looping state or the last of a
            // one-shot), so the ragdoll would jump away from the pose it is
            // there to take over.
            const float frame = std::floor(sourceAnimator->stateTime() * kRagdollFrameRate);
            ragdollAnimator->Play(sourceAnimator->currentState());
            if (frame > 0) ragdollAnimator->Step(frame / kRagdollFrameRate);
        }
    }
    if (mainMesh) mainMesh->SetActive(false);
    co_await eng::NextFrame{};
    if (ragdollAnimator) ragdollAnimator->SetEnabled(false);
}

eng::Vec3 GetCollisionAngle(const eng::Ref<eng::ColliderComponent>& from, const eng::Ref<eng::ColliderComponent>& to) {
    if (!from || !to) return {};
    from->Sync();
    to->Sync();
    return from->collider()->bounds().center - to->collider()->bounds().center;
}

void Curve(LineRenderer* lineRenderer, float vertexCount, eng::Transform* points) {
    if (!lineRenderer || !points) {
        eng::Log::Error("Curve: no line or no points given");
        return;
    }
    if (!(vertexCount > 0) || !std::isfinite(vertexCount)) {
        eng::Log::Error("Curve: vertexCount must be a positive number, not " + std::to_string(vertexCount));
        return;
    }
    if (points->childCount() < 3) {
        eng::Log::Error("Curve: the points need three children, they have " + std::to_string(points->childCount()));
        return;
    }
    const float step = 1.0f / vertexCount;
    std::vector<eng::Vec3> out;
    for (float t = 0; t <= 1.0f; t += step) {
        if (static_cast<int>(out.size()) >= kMaxCurvePoints) {
            eng::Log::Warning("Curve: stopped at " + std::to_string(kMaxCurvePoints) + " points");
            break;
        }
        const float c = eng::Clamp01(t);
        const eng::Vec3 p0 = points->GetChild(0)->position();
        const eng::Vec3 p1 = points->GetChild(1)->position();
        const eng::Vec3 p2 = points->GetChild(2)->position();
        const eng::Vec3 a = p0 + (p1 - p0) * c;
        const eng::Vec3 b = p1 + (p2 - p1) * c;
        out.push_back(a + (b - a) * c);
        if (t + step == t) break;  // the step is lost in single precision: t would never reach 1
    }
    lineRenderer->SetPositionCount(static_cast<int>(out.size()));
    lineRenderer->SetPositions(out);
}

}  // namespace ba::MorloUtilities
