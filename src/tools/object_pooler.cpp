/*
 * Builds one ring of inactive objects per tag when the component is first enabled, then activates
 * and hands them out by tag. Awake publishes the instance before OnEnable fills poolDictionary;
 * until then SpawnFromPool finds no tag.
 */
#include "src/tools/object_pooler.h"

#include "engine/core/log.h"

namespace ba {

eng::SingleInstance<ObjectPooler> ObjectPooler::Instance;

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<ObjectPooler> kObjectPoolerType;

void ObjectPooler::Awake() { Instance = this; }

void ObjectPooler::OnDestroy() { Instance.Release(*this); }

void ObjectPooler::OnEnable() {
    // Enabling again must not rebuild: each tag would already be present and be reported as a
    // duplicate.
    if (built_) return;
    built_ = true;
    BuildQueues();
}

void ObjectPooler::BuildQueues() {
    for (const Pool& p : pools) {
        if (poolDictionary.contains(p.tag)) {
            eng::Log::Error("ObjectPooler: two pools share the tag \"" + p.tag + "\"; pools after it are not built");
            return;
        }
        Queue q;
        if (p.size > 0) q.objects.reserve(static_cast<std::size_t>(p.size));
        for (int i = 0; i < p.size; ++i) {
            eng::GameObject* go = p.prefab.Instantiate(&transform());
            if (!go) break;  // an empty template; Instantiate has said so
            go->SetActive(false);
            q.objects.emplace_back(go);
        }
        poolDictionary.emplace(p.tag, std::move(q));
    }
}

eng::GameObject* ObjectPooler::SpawnFromPool(std::string_view tag) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        eng::Log::Warning(std::string(tag) + " not found!");
        return nullptr;
    }
    Queue& q = it->second;
    // Each pass either returns an object or erases a destroyed one, so the loop ends.
    while (!q.objects.empty()) {
        // Erasing the last slot leaves head past the end: with 3 objects and head 2, size becomes
        // 2 and head wraps to 0.
        if (q.head >= q.objects.size()) q.head = 0;
        eng::GameObject* go = q.objects[q.head].get();
        if (!go) {
            // head stays put, as the next object slides into this slot.
            q.objects.erase(q.objects.begin() + static_cast<std::ptrdiff_t>(q.head));
            continue;
        }
        // Advanced before activation and OnObjectSpawn, so a nested spawn from the same tag starts
        // at the following object.
        q.head = (q.head + 1) % q.objects.size();
        go->SetActive(true);
        for (const auto& c : go->components()) {
            auto* poolable = dynamic_cast<IPoolableObject*>(c.get());
            if (poolable && c->IsAlive()) {
                // Only the first living component that implements the interface is told.
                poolable->OnObjectSpawn();
                break;
            }
        }
        return go;
    }
    eng::Log::Error("ObjectPooler: the pool \"" + std::string(tag) + "\" holds no objects");
    return nullptr;
}

}  // namespace ba
