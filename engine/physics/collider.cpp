/*
 * Keeps a collider's local shape and pose, and derives from them the world-space shape and
 * bounding box. The setters store their values and then call Changed, which passes the collider to
 * its world's Refresh. UpdateWorldShape does the deriving, and its results hold only until the
 * next change to the fields it reads.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider_components.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"

namespace eng {
namespace {

float NonNegative(float v, const char* what) {
    // NaN fails this comparison too, so it is logged and becomes 0.
    if (v >= 0.0f) return v;
    Log::Error(std::string("Collider ") + what + " must not be negative");
    return 0.0f;
}

}  // namespace

void Collider::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("Collider layer out of range: " + std::to_string(layer));
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    Changed();  // the world keeps each collider's layer bit beside its box
}

void Collider::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Changed();
}

void Collider::SetPosition(Vec3 p) {
    position_ = p;
    Changed();
}

void Collider::SetRotation(Quat r) {
    rotation_ = r;
    Changed();
}

void Collider::SetScale(Vec3 s) {
    scale_ = s;
    Changed();
}

// Stores both values before the single Changed, so the world never sees the new position with the
// old rotation.
void Collider::SetPose(Vec3 p, Quat r) {
    position_ = p;
    rotation_ = r;
    Changed();
}

void Collider::SetPose(Vec3 p, Quat r, Vec3 s) {
    position_ = p;
    rotation_ = r;
    scale_ = s;
    Changed();
}

void Collider::SetCenter(Vec3 c) {
    center_ = c;
    Changed();
}

void Collider::SetRadius(float r) {
    radius_ = NonNegative(r, "radius");
    Changed();
}

void Collider::SetHeight(float h) {
    height_ = NonNegative(h, "height");
    Changed();
}

void Collider::SetHalfExtents(Vec3 h) {
    half_ = {NonNegative(h.x, "half-extent"), NonNegative(h.y, "half-extent"), NonNegative(h.z, "half-extent")};
    Changed();
}

void Collider::Changed() { world_->Refresh(*this); }

GameObject* Collider::gameObject() const { return component_ ? &component_->gameObject() : nullptr; }

void Collider::UpdateWorldShape() {
    Vec3 s{std::fabs(scale_.x), std::fabs(scale_.y), std::fabs(scale_.z)};
    // The centre uses the signed scale, so a mirrored object mirrors its offset: centre (1, 0, 0)
    // at scale (-2, 1, 1) moves to (-2, 0, 0) before rotation. Sizes use the absolute scale.
    worldCenter_ = position_ + rotation_ * Vec3::Scale(center_, scale_);
    switch (shape_) {
        case ColliderShape::Sphere: {
            // Stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale
            // (1, 3, 2) becomes 1.5.
            worldRadius_ = radius_ * std::max({s.x, s.y, s.z});
            Vec3 e{worldRadius_, worldRadius_, worldRadius_};
            bounds_ = {worldCenter_, e};
            break;
        }
        case ColliderShape::Capsule: {
            worldRadius_ = radius_ * std::max(s.x, s.z);
            // The height includes both round caps: height 2 with radius 0.5 leaves a half core of
            // 0.5. A height below the diameter gives 0, and the capsule becomes a sphere.
            float halfCore = std::max(0.0f, height_ * s.y * 0.5f - worldRadius_);
            Vec3 axis = rotation_ * Vec3::Up();
            segA_ = worldCenter_ - axis * halfCore;
            segB_ = worldCenter_ + axis * halfCore;
            Vec3 r{worldRadius_, worldRadius_, worldRadius_};
            bounds_ = Bounds::FromMinMax(Vec3::Min(segA_, segB_) - r, Vec3::Max(segA_, segB_) + r);
            break;
        }
        case ColliderShape::Box: {
            worldHalf_ = Vec3::Scale(half_, s);
            Vec3 ax = rotation_ * Vec3::Right(), ay = rotation_ * Vec3::Up(), az = rotation_ * Vec3::Forward();
            Vec3 h = worldHalf_;
            // Adds up how far each turned half-axis reaches along a world axis. A box of
            // half-extents (1, 1, 1) turned 45 degrees about y gets about (1.41, 1, 1.41).
            Vec3 e{std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                   std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
                   std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
            bounds_ = {worldCenter_, e};
            break;
        }
    }
}

}  // namespace eng
