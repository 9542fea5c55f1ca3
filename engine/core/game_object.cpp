#include "engine/core/game_object.h"

#include <algorithm>
#include <iterator>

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
    go->allIndex_ = s.all.size();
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

void GameObject::PropagateActive() {
    const Transform* p = transform_->parent();
    const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // Each cache is its own flag and its parent's: an unchanged one leaves
    // the subtree below it as it was.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Transform* child : transform_->children()) child->gameObject().PropagateActive();
}

void GameObject::NotifyParentChanged() {
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsAlive()) c->Call(Lifecycle::OnTransformParentChanged);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PropagateActive();
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    EngineState& s = Engine::Current().state();
    if (s.deferDepth > 0) {
        // Changed while a scene or template is built: sorted out with the
        // build's own objects when it completes.
        s.deferred.push_back(this);
        return;
    }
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
            s.MarkEnabled(c);
            if (c->Call(Lifecycle::OnEnable)) s.QueueStart(c);
        } else if (!want && c->enableNotified_) {
            s.MarkDisabled(c);
            c->Call(Lifecycle::OnDisable);
        }
        if (!active) c->StopAllRoutines();
    }
    for (std::size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject().RefreshActivation();
}

void GameObject::AttachComponent(Component* c) {
    EngineState& s = Engine::Current().state();
    // The order of Update and LateUpdate; the component joins their lists
    // while it is enabled on an active object.
    c->order_ = s.nextOrder++;
    if (s.deferDepth > 0) return;  // this object wakes with the rest of its build
    if (!activeInHierarchy()) return;
    c->awoken_ = true;
    c->Call(Lifecycle::Awake);
    if (c->IsAlive() && c->enabled_ && activeInHierarchy() && !c->enableNotified_) {
        s.MarkEnabled(c);
        if (c->Call(Lifecycle::OnEnable)) s.QueueStart(c);
    }
}

void GameObject::RequestDestroy() {
    if (destroyQueued_) return;
    // Mark the whole subtree dead at once; free it at the end of the frame.
    MarkSubtreeDead();
    Engine::Current().state().destroyObjects.push_back(this);
}

void GameObject::MarkSubtreeDead() {
    destroyQueued_ = true;
    for (auto& c : components_) c->MarkDead();
    MarkDead();
    for (Transform* child : transform_->children()) child->gameObject().MarkSubtreeDead();
}

void EngineState::Forget(Component* c) {
    updates.Remove(c);
    lateUpdates.Remove(c);
    if (c->startQueued_) {
        startQueue[static_cast<std::size_t>(c->startSlot_)] = nullptr;
        c->startQueued_ = false;
    }
}

void EngineState::DestroyNow(GameObject* go) {
    // Children first, then this object's components in reverse order. Each
    // step here is constant time per object and component: a teardown is
    // linear in what it frees.
    Transform& tr = go->transform();
    while (!tr.children_.empty()) DestroyNow(&tr.children_.back()->gameObject());
    for (std::size_t i = go->components_.size(); i-- > 0;) {
        Component* c = go->components_[i].get();
        if (c->enableNotified_) {
            MarkDisabled(c);
            c->Call(Lifecycle::OnDisable);
        }
        if (c->awoken_) c->Call(Lifecycle::OnDestroy);
    }
    if (tr.parent_) {
        // Children go last first: found at the back.
        auto& sib = tr.parent_->children_;
        auto it = std::find(sib.rbegin(), sib.rend(), &tr);
        if (it != sib.rend()) sib.erase(std::next(it).base());
        tr.parent_ = nullptr;
    }
    for (auto& c : go->components_) Forget(c.get());
    go->components_.clear();
    all[go->allIndex_] = nullptr;
    owned[go->allIndex_].reset();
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
            if (c->enableNotified_) {
                MarkDisabled(c);
                c->Call(Lifecycle::OnDisable);
            }
            if (c->awoken_) c->Call(Lifecycle::OnDestroy);
            Forget(c);
            auto& list = go.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyObjects);
        for (GameObject* go : objs) {
            // A child whose ancestor is also queued goes with it.
            bool ancestorQueued = false;
            for (Transform* t = go->transform().parent(); t; t = t->parent())
                if (t->gameObject().destroyQueued_) {
                    ancestorQueued = true;
                    break;
                }
            if (!ancestorQueued) DestroyNow(go);
        }
        // Hand the storage back, so that the next destroy allocates nothing.
        comps.clear();
        objs.clear();
        if (destroyComponents.empty()) destroyComponents.swap(comps);
        if (destroyObjects.empty()) destroyObjects.swap(objs);
    }
    if (needsCompaction) {
        // One pass over the objects, keeping their creation order.
        std::size_t w = 0;
        for (std::size_t r = 0; r < all.size(); ++r) {
            if (!all[r]) continue;
            if (w != r) {
                all[w] = all[r];
                owned[w] = std::move(owned[r]);
                all[w]->allIndex_ = w;
            }
            ++w;
        }
        all.resize(w);
        owned.resize(w);
        needsCompaction = false;
    }
}

}  // namespace eng
