#pragma once
// A growable list of scene objects made from one object template.
//
// An entry counts as free or in use only through its own active flag
// (activeSelf, not its parents'). The pool never destroys or removes
// entries; an entry destroyed by someone else stays in the list as a gone
// handle, is skipped by every search and answers nullptr.
// Searches that find nothing grow the pool by one entry (GetByIndex(Count)).
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"

namespace ba {

class GameObjectPool {
public:
    // New entries at the world origin under _ObjectParent.
    GameObjectPool(const eng::ObjectTemplate& _ObjectPrefab, eng::Transform* _ObjectParent, int startQuantity);
    // New entries at spawnPosition (world) at the scene root.
    GameObjectPool(const eng::ObjectTemplate& _ObjectPrefab, eng::Vec3 spawnPosition, int startQuantity);

    int Count() const { return static_cast<int>(pool.size()); }
    // Active entries, counted afresh; also stored in _Actives.
    int ActiveCount();

    // A copy of the template at startPos with no rotation, appended with the
    // template's own active flag. nullptr (and nothing appended) when the
    // template is empty.
    eng::GameObject* AddNewObjectToPool();
    // index < Count: activates entry index and answers it; index == Count:
    // adds one entry (not activated) and answers it. Other indices are
    // caller errors: logged, nullptr.
    eng::GameObject* GetByIndex(int index);
    // Round robin from the cursor; leaves the active flag alone. An empty
    // pool is a caller error: logged, nullptr.
    eng::GameObject* GetNext();
    // First active entry satisfying condition; when none, or when condition
    // is absent (nullptr, an empty std::function), GetByIndex(Count).
    template <class Condition>
    requires std::is_invocable_r_v<bool, Condition&, eng::GameObject*> eng::GameObject* GetNextActive(
        Condition&& condition);
    eng::GameObject* GetNextActive(std::nullptr_t) { return GetByIndex(Count()); }
    eng::GameObject* GetNextActive();
    // First inactive entry, left inactive; when none, GetByIndex(Count).
    eng::GameObject* GetNextNotActive();

    // Sets entry index active or inactive; nothing when index is past the end.
    void ToggleByIndex(int index, bool toggle);
    void ToggleAll(bool activate);

    // Appends existing scene objects, in order, unchanged.
    void AddToPool(std::span<eng::GameObject* const> objects);

    // New arrays (gone entries as nullptr in the first).
    std::vector<eng::GameObject*> GetGameObjectArray() const;
    std::vector<eng::GameObject*> GetActiveGameObjectArray() const;
    // The pool's own list, not a copy.
    std::vector<eng::Ref<eng::GameObject>>& GetGameObjectList() { return pool; }
    std::vector<eng::GameObject*> GetActiveGameObjectList() const { return GetActiveGameObjectArray(); }

    eng::ObjectTemplate objectPrefab;
    int _LastActivesCount = 0;
    int _Actives = 0;
    eng::Ref<eng::Transform> objectParent;
    eng::Vec3 startPos{};
    std::vector<eng::Ref<eng::GameObject>> pool;
    int nextIndx = 0;

private:
    void Fill(int startQuantity);
};

namespace pool_detail {
// An empty std::function or a null function pointer is an absent condition,
// like a literal nullptr; calling it would throw or crash.
template <class Condition>
bool Absent(const Condition& condition) {
    if constexpr (requires { static_cast<bool>(condition); }) return !static_cast<bool>(condition);
    else return false;
}
}  // namespace pool_detail

template <class Condition>
requires std::is_invocable_r_v<bool, Condition&, eng::GameObject*> eng::GameObject* GameObjectPool::GetNextActive(
    Condition&& condition) {
    if (pool_detail::Absent(condition)) return GetByIndex(Count());
    for (const auto& entry : pool)
        if (eng::GameObject* go = entry.get(); go && go->activeSelf() && condition(go)) return go;
    return GetByIndex(Count());
}

namespace pool_detail {
// Copy of a template at a world position with no rotation, under parent.
eng::GameObject* MakeEntry(const eng::ObjectTemplate& prefab, eng::Vec3 worldPosition, eng::Transform* parent);
}  // namespace pool_detail

}  // namespace ba
