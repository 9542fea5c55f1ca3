#pragma once
// A scene object: a name, an active flag, a transform and components.
// Objects belong to a scene and are owned by the engine; create them with
// GameObject::Create or from an ObjectTemplate, remove them with Destroy.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/owner.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace eng {

class Scene;

namespace detail {
// Whether each exact component type (by its registry index) is a T: 0 not
// asked yet, 1 yes, 2 no. Type relations never change, so the first
// dynamic_cast of a type answers for every later component of that type,
// in every engine. Engines may run on several threads, so the slots are read
// and written atomically (relaxed: every writer stores the same answer); the
// compiler's atomic built-ins keep <atomic> out of this header, which nearly
// every file includes.
inline constexpr std::size_t kKnownTypes = 1024;
template <class T>
inline std::uint8_t isA[kKnownTypes];

// c as a T, or null: a table lookup instead of a dynamic_cast, which compares
// type names on this toolchain. Interfaces that are not components are cast.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        const TypeInfo* exact = c->Type();
        if (exact && exact->index < kKnownTypes) {
            std::uint8_t* known = &isA<T>[exact->index];
            std::uint8_t answer = __atomic_load_n(known, __ATOMIC_RELAXED);
            if (answer == 0) {
                answer = dynamic_cast<T*>(c) ? 1 : 2;
                __atomic_store_n(known, answer, __ATOMIC_RELAXED);
            }
            return answer == 1 ? static_cast<T*>(c) : nullptr;
        }
    }
    return dynamic_cast<T*>(c);
}
}  // namespace detail

class GameObject final : public Object {
public:
    // A new active object in the active scene (or the given one), at the origin.
    static GameObject* Create(std::string_view name = "GameObject", Scene* scene = nullptr);
    // Keeps the object (a root object, with its children) across scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    // First live object with that name, in any loaded scene.
    static GameObject* Find(std::string_view name);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string_view n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view t) { tag_ = t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active, and not destroyed (kept up
    // to date by SetActive and reparenting, so reading it is cheap).
    bool activeInHierarchy() const { return activeInHierarchy_ && IsAlive(); }
    void SetActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;  // this object first, then its ancestors
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // this object first
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<Owner<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend struct EngineState;
    friend class Scene;
    friend class Component;
    friend class Transform;
    explicit GameObject(std::string_view name);
    void RequestDestroy() override;
    void AttachComponent(Component* c);
    // Sends OnEnable/OnDisable where the hierarchy's activity changed.
    void RefreshActivation();
    // Recomputes the cached activeInHierarchy here and below, where it changed.
    void PropagateActive();
    // OnTransformParentChanged of each component.
    void NotifyParentChanged();
    void MarkSubtreeDead();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ of this object and of every ancestor
    bool destroyQueued_ = false;
    std::size_t allIndex_ = 0;  // place in the engine's object lists
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<Owner<Component>> components_;
};

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = MakeOwner<T>(std::forward<A>(args)...);
    T* c = owned.get();
    c->gameObject_ = this;
    c->type_ = &Registry::Ensure<T>();
    c->updates_ = Component::MayUpdate<T>();
    c->lateUpdates_ = Component::MayLateUpdate<T>();
    components_.push_back(std::move(owned));
    AttachComponent(c);
    return c;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (c->IsAlive())
            if (T* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (const Transform* child : transform_->children())
        if (T* c = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (c->IsAlive())
            if (T* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (const Transform* child : transform_->children())
        child->gameObject().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (GameObject* go : AllObjects()) {
        if (!go->IsAlive() || (!includeInactive && !go->activeInHierarchy())) continue;
        go->GetComponents(out);
    }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (GameObject* go : AllObjects()) {
        if (!go->IsAlive() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace eng
