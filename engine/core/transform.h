#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// Every GameObject has exactly one, created with it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Transform final : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(Quat r) {
        localRotation_ = r;
        Moved();
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    // Kept until this transform or one above it changes (a child's world
    // position asks its parent's matrix every time).
    const Mat4& LocalToWorld() const;
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPoint(world); }

    Transform* parent() const { return parent_; }
    // keepWorld keeps the world position, rotation and scale across the change.
    void SetParent(Transform* parent, bool keepWorld = true);
    void DetachChildren();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Find(std::string_view childName) const;
    Transform* root();

private:
    friend class GameObject;
    friend struct EngineState;
    // Drops the kept matrices here and below. A kept matrix implies kept
    // matrices all the way up (computing one computes its parent's), so a
    // transform without one has none below it either.
    void Moved() {
        if (!worldKept_ && !inverseKept_) return;
        worldKept_ = inverseKept_ = false;
        for (Transform* c : children_) c->Moved();
    }
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{};
    mutable Mat4 inverse_{};
    mutable bool worldKept_ = false;
    mutable bool inverseKept_ = false;
};

}  // namespace eng
