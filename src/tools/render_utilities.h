#pragma once
// The rendering side of MorloUtilities: the shared material property block,
// colour and texture overrides, average colours of textures and sprites, the
// ragdoll routine, collision directions and quadratic curves.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_components.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "src/tools/line_renderer.h"

namespace ba::MorloUtilities {

// The shared block, created empty on first use and kept for the process. It
// is only emptied by ClearMaterialPropertyBlock, so it carries every value
// any caller has set on it.
eng::MaterialPropertyBlock& PropertyBlock();
void ClearMaterialPropertyBlock();

// Set the value in the shared block, then apply the whole block to render.
// An absent renderer logs an error (the block is still changed).
void ChangeMaterialColor(eng::MeshRenderer* render, eng::Color newColor, std::string_view propertyName);
void ChangeMaterialTexture(eng::MeshRenderer* render, const eng::Texture* newTexture, std::string_view propertyName);
void ChangeMaterialColorAndTexture(eng::MeshRenderer* render, eng::Color newColor, const eng::Texture* newTexture,
                                   std::string_view colorPropertyName, std::string_view texturePropertyName);

// Average red, green and blue of the sprite's rectangle in its texture
// (width and height rounded half to even), alpha 1. Black (alpha 1) with an
// error for an absent sprite or texture or an empty rectangle.
eng::Color GetPredominantColorFormSprite(const eng::Sprite* spriteToAnalyse);
// The same over every pixel of the texture.
eng::Color GetPredominantColor(const eng::Texture* textureToAnalyse);

// Frame rate the ragdoll routine snaps the source's state time to.
inline constexpr float kRagdollFrameRate = 30;
// A routine for the caller to run: activates the ragdoll object, enables its
// animator in the state the source animator is in (at the source's time in
// that state, down to a whole frame), deactivates the main mesh object, waits
// one frame, then disables the ragdoll's animator. Absent pieces are skipped.
eng::Routine Ragdoll(eng::Ref<eng::GameObject> ragdoll, eng::Ref<eng::Animator> ragdollAnimator,
                     eng::Ref<eng::Animator> sourceAnimator, eng::Ref<eng::GameObject> mainMesh);

// The centre of from's bounds minus the centre of to's; zero when either is
// absent or destroyed.
eng::Vec3 GetCollisionAngle(const eng::Ref<eng::ColliderComponent>& from, const eng::Ref<eng::ColliderComponent>& to);

// Most points Curve makes, whatever vertexCount asks.
inline constexpr int kMaxCurvePoints = 65536;
// Fills the line with the quadratic curve through the world positions of
// children 0, 1, 2 of points, for t = 0, step, 2 step, ... while t <= 1 with
// step = 1 / vertexCount accumulated in single precision (so t = 1 itself
// may be missed). A vertexCount that is not a positive number, or fewer than
// three children, logs an error and leaves the line as it was.
void Curve(LineRenderer* lineRenderer, float vertexCount, eng::Transform* points);

}  // namespace ba::MorloUtilities
