#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/engine_state.h"
#include "engine/core/log.h"

namespace eng {

GameObject::GameObject(std::string_view name) : name_(name) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name, Scene* scene) {
    EngineState& s = Engine::Current().state();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* go = owned.get();
    go->scene_ = scene ? scene : s.DefaultScene();
    s.owned.push_back(std::move(owned));
    s.all.push_back(go);
    // The transform comes first and wakes with the object.
    s.BeginDefer();
    go->transform_ = go->AddComponent<Transform>();
    s.deferred.push_back(go);
    s.EndDefer();
    return go;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    Transform* root = object->transform().root();
    if (root != &object->transform())
        Log::Warning("DontDestroyOnLoad works on root objects: keeping the root of " + object->name());
    EngineState& s = Engine::Current().state();
    if (!s.persistent) {
        s.scenes.push_back(std::make_unique<Scene>());
        s.persistent = s.scenes.back().get();
        s.persistent->name_ = "DontDestroyOnLoad";
        s.persistent->loaded_ = true;
        s.persistent->serial_ = s.nextSceneSerial++;
    }
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().scene_ = s.persistent;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* go : Engine::Current().AllObjects())
        if (go->IsAlive() && go->activeInHierarchy() && go->name_ == name) return go;
    return nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return IsAlive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    EngineState& s = Engine::Current().state();
    if (s.deferDepth > 0) return;  // woken when the build completes
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    EngineState& s = Engine::Current().state();
    if (s.deferDepth > 0) return;  // woken when its build completes
    const bool active = activeInHierarchy();
    // Index loop: a callback may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->IsAlive()) continue;
        if (active && !c->awoken_) {
            c->awoken_ = true;
            c->Call(Lifecycle::Awake);
            if (!IsAlive() || !c->IsAlive()) return;
        }
        const bool want = active && c->enabled_ && c->IsAlive();
        if (want && !c->enableNotified_) {
            c->enableNotified_ = true;
            if (c->Call(Lifecycle::OnEnable)) s.QueueStart(c);
        } else if (!want && c->enableNotified_) {
            c->enableNotified_ = false;
            c->Call(Lifecycle::OnDisable);
        }
        if (!active) c->StopAllRoutines();
    }
    for (std::size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject().RefreshActivation();
}

void GameObject::AttachComponent(Component* c) {
    EngineState& s = Engine::Current().state();
    // Every component joins the per-frame lists: overrides may be protected or
    // private, so they cannot be detected at compile time, and an empty
    // virtual call is cheap.
    s.updatables.push_back(c);
    s.lateUpdatables.push_back(c);
    if (s.deferDepth > 0) return;  // this object wakes with the rest of its build
    if (!activeInHierarchy()) return;
    c->awoken_ = true;
    c->Call(Lifecycle::Awake);
    if (c->IsAlive() && c->enabled_ && activeInHierarchy() && !c->enableNotified_) {
        c->enableNotified_ = true;
        if (c->Call(Lifecycle::OnEnable)) s.QueueStart(c);
    }
}

void GameObject::RequestDestroy() {
    if (destroyQueued_) return;
    EngineState& s = Engine::Current().state();
    // Mark the whole subtree dead at once; free it at the end of the frame.
    std::vector<Transform*> stack{transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& g = t->gameObject();
        g.destroyQueued_ = true;
        for (auto& c : g.components_) c->MarkDead();
        g.MarkDead();
        for (Transform* ch : t->children()) stack.push_back(ch);
    }
    s.destroyObjects.push_back(this);
}

void EngineState::DestroyNow(GameObject* go) {
    // Children first, then this object's components in reverse order.
    Transform& tr = go->transform();
    while (!tr.children_.empty()) DestroyNow(&tr.children_.back()->gameObject());
    for (std::size_t i = go->components_.size(); i-- > 0;) {
        Component* c = go->components_[i].get();
        if (c->enableNotified_) { c->enableNotified_ = false; c->Call(Lifecycle::OnDisable); }
        if (c->awoken_) c->Call(Lifecycle::OnDestroy);
    }
    if (tr.parent_) {
        auto& sib = tr.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &tr), sib.end());
        tr.parent_ = nullptr;
    }
    for (auto& c : go->components_) {
        Component* p = c.get();
        std::replace(updatables.begin(), updatables.end(), p, static_cast<Component*>(nullptr));
        std::replace(lateUpdatables.begin(), lateUpdatables.end(), p, static_cast<Component*>(nullptr));
        std::replace(startQueue.begin(), startQueue.end(), p, static_cast<Component*>(nullptr));
    }
    go->components_.clear();
    std::replace(all.begin(), all.end(), go, static_cast<GameObject*>(nullptr));
    for (auto& o : owned)
        if (o.get() == go) { o.reset(); break; }
    needsCompaction = true;
}

void EngineState::ProcessDestroys() {
    // OnDestroy handlers may destroy more: loop until nothing is queued.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponents);
        for (Component* c : comps) {
            GameObject& go = c->gameObject();
            if (go.destroyQueued_) continue;  // goes with its object
            if (c->enableNotified_) { c->enableNotified_ = false; c->Call(Lifecycle::OnDisable); }
            if (c->awoken_) c->Call(Lifecycle::OnDestroy);
            std::replace(updatables.begin(), updatables.end(), c, static_cast<Component*>(nullptr));
            std::replace(lateUpdatables.begin(), lateUpdatables.end(), c, static_cast<Component*>(nullptr));
            std::replace(startQueue.begin(), startQueue.end(), c, static_cast<Component*>(nullptr));
            auto& list = go.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
            needsCompaction = true;
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyObjects);
        for (GameObject* go : objs) {
            // A child whose ancestor is also queued goes with it.
            bool ancestorQueued = false;
            for (Transform* t = go->transform().parent(); t; t = t->parent())
                if (t->gameObject().destroyQueued_) { ancestorQueued = true; break; }
            if (!ancestorQueued) DestroyNow(go);
        }
    }
    if (needsCompaction) {
        auto dropNull = [](auto& v) { v.erase(std::remove(v.begin(), v.end(), nullptr), v.end()); };
        dropNull(updatables);
        dropNull(lateUpdatables);
        dropNull(startQueue);
        dropNull(all);
        owned.erase(std::remove(owned.begin(), owned.end(), nullptr), owned.end());
        needsCompaction = false;
    }
}

}  // namespace eng
