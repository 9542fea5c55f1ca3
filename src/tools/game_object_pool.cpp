/*
 * Hands out scene objects from a list that grows on demand. Both constructors fill it through
 * AddNewObjectToPool, which is also where a search ends when it finds no match, by way of
 * GetByIndex with the current count. Entries are held by reference handles, so a lookup can yield
 * null for an object that is gone, and the loops test for that before touching it.
 */
#include "src/tools/game_object_pool.h"

#include <string>

#include "engine/core/log.h"

namespace ba {

namespace pool_detail {

eng::GameObject* MakeEntry(const eng::ObjectTemplate& prefab, eng::Vec3 worldPosition, eng::Transform* parent) {
    eng::GameObject* go = prefab.Instantiate(worldPosition, eng::Quat::Identity(), parent);
    if (go && parent) {
        // The template places the copy relative to its parent; the pool's position is a world one.
        go->transform().SetPosition(worldPosition);
        // Without this a parent turned by 90 degrees would turn the copy as well.
        go->transform().SetRotation(eng::Quat::Identity());
    }
    return go;
}

}  // namespace pool_detail

GameObjectPool::GameObjectPool(const eng::ObjectTemplate& _ObjectPrefab, eng::Transform* _ObjectParent,
                               int startQuantity)
    : objectPrefab(_ObjectPrefab), objectParent(_ObjectParent) {
    Fill(startQuantity);
}

// objectParent stays empty here, so MakeEntry gets a null parent and skips its world correction.
GameObjectPool::GameObjectPool(const eng::ObjectTemplate& _ObjectPrefab, eng::Vec3 spawnPosition, int startQuantity)
    : objectPrefab(_ObjectPrefab), startPos(spawnPosition) {
    Fill(startQuantity);
}

void GameObjectPool::Fill(int startQuantity) {
    // A negative quantity cast to size_t would ask for an enormous reserve; zero or less simply
    // leaves the pool empty.
    if (startQuantity > 0) pool.reserve(static_cast<std::size_t>(startQuantity));
    // Stops at the first failed copy, since an empty template would fail every time.
    for (int i = 0; i < startQuantity; ++i)
        if (!AddNewObjectToPool()) break;
}

int GameObjectPool::ActiveCount() {
    int n = 0;
    for (const auto& entry : pool)
        if (entry && entry->activeSelf()) ++n;
    _Actives = n;
    return n;
}

eng::GameObject* GameObjectPool::AddNewObjectToPool() {
    eng::GameObject* go = pool_detail::MakeEntry(objectPrefab, startPos, objectParent.get());
    if (go) pool.emplace_back(go);
    return go;
}

eng::GameObject* GameObjectPool::GetByIndex(int index) {
    // An index equal to the count passes: with 3 entries, 0 to 2 activate an entry, 3 appends one
    // and 4 is an error.
    if (index < 0 || index > Count()) {
        eng::Log::Error("GameObjectPool: index " + std::to_string(index) + " outside a pool of " +
                        std::to_string(Count()));
        return nullptr;
    }
    if (index < Count()) {
        eng::GameObject* go = pool[static_cast<std::size_t>(index)].get();
        if (go) go->SetActive(true);
        return go;
    }
    return AddNewObjectToPool();
}

eng::GameObject* GameObjectPool::GetNext() {
    if (pool.empty()) {
        eng::Log::Error("GameObjectPool: GetNext on an empty pool");
        return nullptr;
    }
    // The cursor wraps on use, not when stored: after the last of 3 entries it is 3, which gives
    // entry 0, but if a fourth was appended meanwhile, that one comes next.
    const int used = nextIndx < Count() ? nextIndx : 0;
    nextIndx = used + 1;
    return pool[static_cast<std::size_t>(used)].get();
}

eng::GameObject* GameObjectPool::GetNextActive() {
    return GetNextActive([](eng::GameObject*) { return true; });
}

eng::GameObject* GameObjectPool::GetNextNotActive() {
    for (const auto& entry : pool)
        if (eng::GameObject* go = entry.get(); go && !go->activeSelf()) return go;
    return GetByIndex(Count());
}

void GameObjectPool::ToggleByIndex(int index, bool toggle) {
    // Unlike in GetByIndex, an index equal to the count is ignored here and adds nothing.
    if (index < 0 || index >= Count()) return;
    if (eng::GameObject* go = pool[static_cast<std::size_t>(index)].get()) go->SetActive(toggle);
}

void GameObjectPool::ToggleAll(bool activate) {
    for (const auto& entry : pool)
        if (eng::GameObject* go = entry.get()) go->SetActive(activate);
}

void GameObjectPool::AddToPool(std::span<eng::GameObject* const> objects) {
    // Duplicates are not filtered: an object given twice takes two slots and counts twice in
    // ActiveCount.
    for (eng::GameObject* go : objects) pool.emplace_back(go);
}

std::vector<eng::GameObject*> GameObjectPool::GetGameObjectArray() const {
    std::vector<eng::GameObject*> out;
    out.reserve(pool.size());
    // Gone entries are kept as null so that positions match the pool's indices.
    for (const auto& entry : pool) out.push_back(entry.get());
    return out;
}

std::vector<eng::GameObject*> GameObjectPool::GetActiveGameObjectArray() const {
    std::vector<eng::GameObject*> out;
    for (const auto& entry : pool)
        if (eng::GameObject* go = entry.get(); go && go->activeSelf()) out.push_back(go);
    return out;
}

}  // namespace ba
