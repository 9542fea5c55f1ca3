#pragma once
// ObjectPooler: named queues of pre-made, inactive scene objects handed out
// round-robin. An object handed out comes round again after all others of
// its queue, whether or not its user is done with it; the pooler neither
// moves nor resets it, but calls IPoolableObject::OnObjectSpawn on it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/core/single_instance.h"

namespace ba {

// Implemented by a component that wants to know when its object is handed out.
class IPoolableObject {
public:
    virtual ~IPoolableObject() = default;
    virtual void OnObjectSpawn() = 0;
};

class ObjectPooler : public eng::Component {
public:
    struct Pool {
        std::string tag;
        eng::ObjectTemplate prefab;
        int size = 0;
    };

    // A queue kept as a ring: the head is handed out and goes to the tail.
    struct Queue {
        std::vector<eng::Ref<eng::GameObject>> objects;
        std::size_t head = 0;
    };

    // The last created pooler (empty once it is destroyed).
    static eng::SingleInstance<ObjectPooler> Instance;

    // The head of the tag's queue, activated; nullptr with the warning
    // "<tag> not found!" when no queue has that tag. Destroyed objects are
    // dropped from their queue; an empty queue logs an error and answers nullptr.
    eng::GameObject* SpawnFromPool(std::string_view tag);

    std::vector<Pool> pools;
    std::map<std::string, Queue, std::less<>> poolDictionary;

    static void Reflect(eng::TypeBuilder<ObjectPooler>& t) {
        t.Name("ObjectPooler").Package("").Static("Instance", &ObjectPooler::Instance);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void BuildQueues();
    bool built_ = false;
};

}  // namespace ba
