/*
 * Works out world placement from local values up the parent chain. The setters store local values
 * and call Moved, which drops the matrices that LocalToWorld and WorldToLocal keep. SetParent
 * relinks both sides of the tree, restores the world placement when asked and then updates
 * activity.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

const Mat4& Transform::LocalToWorld() const {
    // Asking the parent fills the matrices up to the root, which Moved relies on to stop early.
    if (!worldKept_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldKept_ = true;
    }
    return world_;
}

const Mat4& Transform::WorldToLocal() const {
    if (!inverseKept_) {
        inverse_ = LocalToWorld().Inverse();
        inverseKept_ = true;
    }
    return inverse_;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->LocalToWorld().MultiplyPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vec3 Transform::lossyScale() const { return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_; }

void Transform::SetPosition(Vec3 world) {
    // With an unrotated, unscaled parent at x = 10, world x = 12 is stored as 2.
    localPosition_ = parent_ ? parent_->WorldToLocal().MultiplyPoint(world) : world;
    Moved();
}

void Transform::SetRotation(Quat world) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
    Moved();
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // IsChildOf also counts the transform itself, so self-parenting is refused too; a cycle would
    // make the walks up the chain endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: " + gameObject().name() + " cannot become a child of its own descendant");
        return;
    }
    // Read before the links change, since these go through the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Moved();
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        // World scale 6 under parent scale 2 gives local 3; a zero parent scale cannot be divided
        // out, so the world value is used as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        Moved();
    }
    if (newParent && newParent->gameObject().scene() != gameObject().scene())
        gameObject().scene_ = newParent->gameObject().scene();
    // Activity in the hierarchy may have changed with the new parent.
    GameObject& go = gameObject();
    go.PropagateActive();
    go.NotifyParentChanged();
    go.RefreshActivation();
}

// Each SetParent call removes its child from children_, so the loop ends without holding an
// iterator into the changing list.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, when size counts only the others: in A, B, C, moving A to 5 gives
    // index 2 and the order B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == childName) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace eng
