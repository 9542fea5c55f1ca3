#pragma once
// Object templates: a named recipe that builds a scene object (with its
// children and components) from code and tuning data. Instantiate makes a
// copy; every object of the copy wakes (Awake, OnEnable) once the whole copy
// is built, so components may look each other up in Awake.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace eng {

class GameObject;
class Transform;

class ObjectTemplate {
public:
    using Builder = std::function<void(GameObject& root)>;
    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(builder_); }

    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder builder_;
};

}  // namespace eng
