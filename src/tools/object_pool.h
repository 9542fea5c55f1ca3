/*
 * Keeps pairs of scene object and component in one vector and hands them out by index, in rotation
 * or by a filtered search. The constructors fill it through AddNewObjectToPool, which index access
 * also uses to grow by one. EntryByIndex, NextEntry and Find each choose an entry, and the public
 * pairs of methods unwrap it to the object or the component; Collect does the same for whole
 * lists. Entry pointers point into the vector, so they hold only until the pool next grows and are
 * unwrapped at once.
 */
#pragma once
// ObjectPool<T>: a growable list of scene objects made from one template,
// each entry remembering its component of type T. Queries come in two forms,
// one answering the scene object and one the component.
//
// Unlike GameObjectPool, no search grows the pool: nothing found answers
// nullptr. An entry is free or in use only through its own active flag;
// entries destroyed by someone else are skipped by every search.
// Conditions are any callable on eng::GameObject* or on T* (nullptr, an
// empty std::function or a null function pointer means "no condition" and
// answers nullptr); searches allocate nothing.
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "src/tools/game_object_pool.h"

namespace ba {

template <class T>
class ObjectPool {
    static_assert(std::is_base_of_v<eng::Component, T>, "ObjectPool holds components");

public:
    // No method removes an entry: after its object is destroyed it still counts in Count() and
    // keeps its index, so the indexes of the others stay stable.
    struct PoolObject {
        eng::Ref<eng::GameObject> poolGameObject;
        eng::Ref<T> poolScript;  // empty when the object has no T
    };

    ObjectPool(const eng::ObjectTemplate& _ObjectPrefab, eng::Transform* _ObjectParent, int startQuantity)
        : objectPrefab(_ObjectPrefab), objectParent(_ObjectParent) {
        Fill(startQuantity);
    }
    ObjectPool(const eng::ObjectTemplate& _ObjectPrefab, eng::Vec3 spawnPosition, int startQuantity)
        : objectPrefab(_ObjectPrefab), startPos(spawnPosition) {
        Fill(startQuantity);
    }

    int Count() const { return static_cast<int>(pool.size()); }
    // Walks the whole pool on each call. _Actives is just a copy of the latest result and does not
    // follow later activations.
    int ActiveCount() {
        int n = 0;
        for (const PoolObject& e : pool) n += IsActive(e) ? 1 : 0;
        _Actives = n;
        return n;
    }

    // Nothing is appended when no object could be made. Growth may move the vector's storage, so a
    // PoolObject pointer obtained earlier must not be used after this call.
    eng::GameObject* AddNewObjectToPool() {
        eng::GameObject* go = pool_detail::MakeEntry(objectPrefab, startPos, objectParent.get());
        if (go) pool.push_back({go, go->GetComponent<T>()});
        return go;
    }

    // As GameObjectPool::GetByIndex: index < Count activates, index == Count adds one.
    eng::GameObject* GetGameObjectByIndex(int index) {
        const PoolObject* e = EntryByIndex(index);
        return e ? e->poolGameObject.get() : nullptr;
    }
    T* GetByIndex(int index) {
        const PoolObject* e = EntryByIndex(index);
        return e ? e->poolScript.get() : nullptr;
    }

    // Rotation ignores the active flag and activates nothing. The turn is spent even when the
    // entry's object is gone and the answer is nullptr.
    eng::GameObject* GetNextGameObject() {
        const PoolObject* e = NextEntry();
        return e ? e->poolGameObject.get() : nullptr;
    }
    T* GetNext() {
        const PoolObject* e = NextEntry();
        return e ? e->poolScript.get() : nullptr;
    }

    template <class Condition>
    eng::GameObject* GetNextGameObjectActive(Condition&& condition) {
        return ObjectOf(Find(true, condition));
    }
    // Preferred over the template for a literal nullptr, which would otherwise reach Find and fail
    // its static_assert, not being callable.
    eng::GameObject* GetNextGameObjectActive(std::nullptr_t) { return nullptr; }
    eng::GameObject* GetNextGameObjectActive() { return ObjectOf(Find(true, Any{})); }
    template <class Condition>
    T* GetNextActive(Condition&& condition) {
        return ScriptOf(Find(true, condition));
    }
    T* GetNextActive(std::nullptr_t) { return nullptr; }
    T* GetNextActive() { return ScriptOf(Find(true, Any{})); }

    template <class Condition>
    eng::GameObject* GetNextGameObjectNotActive(Condition&& condition) {
        return ObjectOf(Find(false, condition));
    }
    eng::GameObject* GetNextGameObjectNotActive(std::nullptr_t) { return nullptr; }
    eng::GameObject* GetNextGameObjectNotActive() { return ObjectOf(Find(false, Any{})); }
    template <class Condition>
    T* GetNextNotActive(Condition&& condition) {
        return ScriptOf(Find(false, condition));
    }
    T* GetNextNotActive(std::nullptr_t) { return nullptr; }
    T* GetNextNotActive() { return ScriptOf(Find(false, Any{})); }

    // Unlike GetGameObjectByIndex, an index equal to Count() adds nothing, and one out of range is
    // ignored without a log.
    void ToggleByIndex(int index, bool toggle) {
        if (index < 0 || index >= Count()) return;
        if (eng::GameObject* go = pool[static_cast<std::size_t>(index)].poolGameObject.get()) go->SetActive(toggle);
    }
    void ToggleAll(bool activate) {
        for (const PoolObject& e : pool)
            if (eng::GameObject* go = e.poolGameObject.get()) go->SetActive(activate);
    }

    // Scene objects, each with its component of type T.
    void AddToPool(std::span<eng::GameObject* const> objects) {
        // Null pointers are stored as empty entries and duplicates are kept, so the pool grows by
        // exactly objects.size() and the order matches the input.
        for (eng::GameObject* go : objects) pool.push_back({go, go ? go->GetComponent<T>() : nullptr});
    }
    // Components, each with its scene object.
    void AddToPool(std::span<T* const> scripts) {
        for (T* s : scripts) pool.push_back({s ? &s->gameObject() : nullptr, s});
    }

    // One element per entry, in pool order, so positions match pool indexes; an entry without a
    // live component gives nullptr.
    std::vector<T*> GetArray() const { return Collect<T*>(false, &ScriptOf); }
    std::vector<eng::GameObject*> GetGameObjectArray() const { return Collect<eng::GameObject*>(false, &ObjectOf); }
    // Exactly ActiveCount long.
    std::vector<T*> GetActiveArray() const { return Collect<T*>(true, &ScriptOf); }
    std::vector<eng::GameObject*> GetActiveGameObjectArray() const {
        return Collect<eng::GameObject*>(true, &ObjectOf);
    }
    // New lists (copies), unlike GameObjectPool::GetGameObjectList.
    std::vector<T*> GetList() const { return GetArray(); }
    std::vector<eng::GameObject*> GetGameObjectList() const { return GetGameObjectArray(); }
    std::vector<T*> GetActiveList() const { return GetActiveArray(); }
    std::vector<eng::GameObject*> GetActiveGameObjectList() const { return GetActiveGameObjectArray(); }

    eng::ObjectTemplate objectPrefab;
    int _LastActivesCount = 0;
    // Written by ActiveCount() alone.
    int _Actives = 0;
    eng::Ref<eng::Transform> objectParent;
    eng::Vec3 startPos{};
    std::vector<PoolObject> pool;
    // Index of the next entry in the rotation; it may equal Count() until NextEntry wraps it.
    int nextIndx = 0;

private:
    // Takes the scene object, so Find matches entries that have no T as well; GetNextActive() then
    // answers nullptr for such an entry instead of searching on.
    struct Any {
        bool operator()(eng::GameObject*) const { return true; }
    };

    static bool IsActive(const PoolObject& e) {
        eng::GameObject* go = e.poolGameObject.get();
        return go && go->activeSelf();
    }
    static eng::GameObject* ObjectOf(const PoolObject* e) { return e ? e->poolGameObject.get() : nullptr; }
    static T* ScriptOf(const PoolObject* e) { return e ? e->poolScript.get() : nullptr; }

    void Fill(int startQuantity) {
        // The test keeps a negative quantity from becoming a huge unsigned size.
        if (startQuantity > 0) pool.reserve(static_cast<std::size_t>(startQuantity));
        for (int i = 0; i < startQuantity; ++i)
            if (!AddNewObjectToPool()) break;
    }

    // With 3 entries, 0 to 2 activate and answer that entry, 3 appends one, and -1 or 4 logs an
    // error. An appended entry is not activated here.
    const PoolObject* EntryByIndex(int index) {
        if (index < 0 || index > Count()) {
            eng::Log::Error("ObjectPool: index " + std::to_string(index) + " outside a pool of " +
                            std::to_string(Count()));
            return nullptr;
        }
        if (index < Count()) {
            const PoolObject& e = pool[static_cast<std::size_t>(index)];
            if (eng::GameObject* go = e.poolGameObject.get()) go->SetActive(true);
            return &e;
        }
        // back() is taken only after the append, when the storage has settled.
        return AddNewObjectToPool() ? &pool.back() : nullptr;
    }

    const PoolObject* NextEntry() {
        if (pool.empty()) {
            eng::Log::Error("ObjectPool: GetNext on an empty pool");
            return nullptr;
        }
        // Wrapping waits until the next call, so an entry added meanwhile gets its turn. After
        // index 2 of 3 is handed out nextIndx is 3: the next call uses 0, or 3 if the pool has
        // grown to 4.
        const int used = nextIndx < Count() ? nextIndx : 0;
        nextIndx = used + 1;
        return &pool[static_cast<std::size_t>(used)];
    }

    template <class Condition>
    const PoolObject* Find(bool active, Condition& condition) {
        static_assert(
            std::is_invocable_r_v<bool, Condition&, eng::GameObject*> || std::is_invocable_r_v<bool, Condition&, T*>,
            "a condition takes eng::GameObject* or T*");
        if (pool_detail::Absent(condition)) return nullptr;
        for (const PoolObject& e : pool) {
            eng::GameObject* go = e.poolGameObject.get();
            // A destroyed object counts as neither active nor inactive, so it is skipped before
            // the flag is compared.
            if (!go || go->activeSelf() != active) continue;
            // A condition callable with both pointer types, such as a generic lambda, is given the
            // scene object.
            if constexpr (std::is_invocable_r_v<bool, Condition&, eng::GameObject*>) {
                if (condition(go)) return &e;
            } else {
                // A predicate on the component never matches an entry without one.
                if (T* s = e.poolScript.get(); s && condition(s)) return &e;
            }
        }
        return nullptr;
    }
    template <class Condition>
    const PoolObject* Find(bool active, Condition&& condition) {
        // Accepts temporaries such as Any{}. The named parameter is an lvalue, so this call picks
        // the overload above rather than itself.
        return Find(active, condition);
    }

    template <class Out, class Pick>
    std::vector<Out> Collect(bool onlyActive, Pick pick) const {
        std::vector<Out> out;
        // Reserves for the whole pool even when only active entries are wanted: one allocation,
        // perhaps with room to spare.
        out.reserve(pool.size());
        for (const PoolObject& e : pool)
            if (!onlyActive || IsActive(e)) out.push_back(pick(&e));
        return out;
    }
};

}  // namespace ba
