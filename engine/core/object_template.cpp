/*
 * Turns a template into a scene object: creates the root, places it and lets the builder fill it,
 * all between BeginDefer and EndDefer so that waking waits for the whole copy.
 */
#include "engine/core/object_template.h"
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/engine_state.h"
#include "engine/core/log.h"

namespace eng {

GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    return Instantiate(Vec3::Zero(), Quat::Identity(), parent);
}

GameObject* ObjectTemplate::Instantiate(Vec3 position, Quat rotation, Transform* parent) const {
    if (!builder_) {
        Log::Error("Instantiate: the template " + name_ + " is empty");
        return nullptr;
    }
    EngineState& s = Engine::Current().state();
    s.BeginDefer();
    GameObject* go = GameObject::Create(name_, parent ? parent->gameObject().scene() : nullptr);
    if (parent) go->transform().SetParent(parent, false);
    // Written after SetParent, so the pose is local to the parent; the builder runs later and may
    // change it.
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(rotation);
    builder_(*go);
    s.EndDefer();
    return go;
}

}  // namespace eng
