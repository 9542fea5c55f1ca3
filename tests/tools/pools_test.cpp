/*
 * Exercises GameObjectPool, the typed ObjectPool<Bullet> and ObjectPooler against a live engine.
 * The first two are filled from a template at construction and then read by cursor, by index or by
 * search; a fruitless search adds an entry to a GameObjectPool but answers null from the typed
 * pool. ObjectPooler builds its tagged queues when its host first becomes active, so its tests
 * fill the pool list while the host is still inactive. The tests look straight into the public
 * containers to compare identities, and a LogCapture created just before the failing calls counts
 * what they log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "src/tools/game_object_pool.h"
#include "src/tools/object_pool.h"
#include "src/tools/object_pooler.h"
#include "tests/common/log_capture.h"

namespace {

class Bullet : public eng::Component {
public:
    int damage = 1;
};

// Records the flag seen inside the hook, not after it, so a test can tell whether the object was
// activated before OnObjectSpawn() ran.
class Poolable : public eng::Component, public ba::IPoolableObject {
public:
    int spawns = 0;
    bool wasActiveAtSpawn = false;
    void OnObjectSpawn() override {
        ++spawns;
        wasActiveAtSpawn = gameObject().activeSelf();
    }
};

class PoolTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the templates and destroyed after them; pools local to
    // a test body are gone before either.
    eng::Engine engine;
    eng::ObjectTemplate bullet{"Bullet", [](eng::GameObject& go) { go.AddComponent<Bullet>(); }};
    eng::ObjectTemplate inactive{"Sleeper", [](eng::GameObject& go) { go.SetActive(false); }};
    eng::ObjectTemplate plain{"Plain", [](eng::GameObject&) {}};
};

TEST_F(PoolTest, RoundRobinAnswersEntriesInTurn) {
    ba::GameObjectPool pool(bullet, eng::Vec3{1, 2, 3}, 3);
    ASSERT_EQ(pool.Count(), 3);
    std::vector<eng::GameObject*> got;
    // Five calls on three entries walk the indices 0, 1, 2, 0, 1.
    for (int i = 0; i < 5; ++i) got.push_back(pool.GetNext());
    EXPECT_EQ(got[0], pool.pool[0].get());
    EXPECT_EQ(got[1], pool.pool[1].get());
    EXPECT_EQ(got[2], pool.pool[2].get());
    EXPECT_EQ(got[3], got[0]);
    EXPECT_EQ(got[4], got[1]);
    EXPECT_EQ(got[0]->transform().position(), (eng::Vec3{1, 2, 3}));
    // After five calls the cursor stands at index 2. Growing to four entries must not move it, so
    // the next answers are 2 and then the new entry 3.
    pool.AddNewObjectToPool();
    EXPECT_EQ(pool.GetNext(), got[2]) << "the cursor survives additions";
    EXPECT_EQ(pool.GetNext(), pool.pool[3].get());
}

TEST_F(PoolTest, EntriesUnderAParentStartAtTheWorldOrigin) {
    eng::GameObject* parent = eng::GameObject::Create("parent");
    // The offset makes the check meaningful: an entry that simply took its parent's place would
    // report (10, 0, 0) instead of the origin.
    parent->transform().SetPosition({10, 0, 0});
    ba::GameObjectPool pool(bullet, &parent->transform(), 2);
    ASSERT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.pool[0]->transform().parent(), &parent->transform());
    EXPECT_EQ(pool.pool[0]->transform().position(), eng::Vec3{});
}

TEST_F(PoolTest, GetByIndexActivatesOrGrowsByOne) {
    ba::GameObjectPool pool(inactive, eng::Vec3{}, 2);
    EXPECT_FALSE(pool.pool[1]->activeSelf()) << "copies keep the template's active flag";
    eng::GameObject* e1 = pool.GetByIndex(1);
    EXPECT_TRUE(e1->activeSelf());
    // An index equal to the count is the one that grows the pool: 2 with two entries appends at
    // index 2. Larger or negative indices, as below with three entries, log an error, answer null
    // and add nothing.
    eng::GameObject* added = pool.GetByIndex(pool.Count());
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(added, pool.pool[2].get());
    EXPECT_FALSE(added->activeSelf()) << "a new entry is not activated";
    ba_test::LogCapture errors(eng::LogType::Error);
    EXPECT_EQ(pool.GetByIndex(5), nullptr);
    EXPECT_EQ(pool.GetByIndex(-1), nullptr);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(errors.lines.size(), 2u);
}

TEST_F(PoolTest, SearchesOfTheGameObjectPoolGrowWhenNothingMatches) {
    ba::GameObjectPool pool(plain, eng::Vec3{}, 2);
    EXPECT_EQ(pool.GetNextActive(), pool.pool[0].get());
    // Entry 0 is active as well, so answering entry 1 shows that the condition decides and not
    // just the list order.
    eng::GameObject* byName = pool.GetNextActive([&](eng::GameObject* go) { return go == pool.pool[1].get(); });
    EXPECT_EQ(byName, pool.pool[1].get());
    eng::GameObject* fresh = pool.GetNextNotActive();
    EXPECT_EQ(pool.Count(), 3) << "all active: a new entry is added";
    EXPECT_EQ(fresh, pool.pool[2].get());
    // The answer is ignored because the growth is the point: a condition that rejects all entries
    // takes the count from 3 to 4, and a null one from 4 to 5.
    pool.GetNextActive([](eng::GameObject*) { return false; });
    EXPECT_EQ(pool.Count(), 4);
    pool.GetNextActive(nullptr);
    EXPECT_EQ(pool.Count(), 5) << "an absent condition adds too";
}

TEST_F(PoolTest, AnEmptyFunctionOrNullPointerCountsAsAnAbsentCondition) {
    const std::function<bool(eng::GameObject*)> noObjectCondition;
    bool (*const noPointer)(eng::GameObject*) = nullptr;
    const std::function<bool(Bullet*)> noScriptCondition;

    // The single entry is active, so a search that dropped the empty condition would answer it and
    // leave the count at 1. Each call appends instead: 1, 2, 3.
    ba::GameObjectPool pool(plain, eng::Vec3{}, 1);
    eng::GameObject* grown = pool.GetNextActive(noObjectCondition);
    ASSERT_EQ(pool.Count(), 2) << "grows like a missing condition";
    EXPECT_EQ(grown, pool.pool[1].get());
    grown = pool.GetNextActive(noPointer);
    ASSERT_EQ(pool.Count(), 3);
    EXPECT_EQ(grown, pool.pool[2].get());

    ba::ObjectPool<Bullet> typed(bullet, eng::Vec3{}, 2);
    // With one active and one inactive entry, each of the four searches below has a candidate. The
    // nulls therefore come from the empty condition and not from a lack of entries.
    typed.ToggleByIndex(1, false);
    EXPECT_EQ(typed.GetNextGameObjectActive(noObjectCondition), nullptr);
    EXPECT_EQ(typed.GetNextActive(noScriptCondition), nullptr);
    EXPECT_EQ(typed.GetNextGameObjectNotActive(noPointer), nullptr);
    EXPECT_EQ(typed.GetNextNotActive(noScriptCondition), nullptr);
    EXPECT_EQ(typed.Count(), 2);
}

TEST_F(PoolTest, ActiveArraysFollowListOrder) {
    ba::GameObjectPool pool(plain, eng::Vec3{}, 3);
    pool.ToggleByIndex(0, false);
    // Index 7 lies beyond the three entries and changes nothing, so two stay active.
    pool.ToggleByIndex(7, false);
    EXPECT_EQ(pool.ActiveCount(), 2);
    EXPECT_EQ(pool._Actives, 2);
    pool.ToggleByIndex(2, false);
    const std::vector<eng::GameObject*> active = pool.GetActiveGameObjectArray();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0], pool.pool[1].get());
    // Entries 0 and 2 are both inactive and the earlier one is answered. Unlike GetByIndex(), the
    // search does not activate what it finds.
    EXPECT_EQ(pool.GetNextNotActive(), pool.pool[0].get());
    EXPECT_FALSE(pool.pool[0]->activeSelf()) << "left inactive";
    EXPECT_EQ(&pool.GetGameObjectList(), &pool.pool) << "the pool's own list";
    pool.ToggleAll(false);
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool._LastActivesCount, 0);
}

TEST_F(PoolTest, ActiveCountIgnoresParentsAndSkipsDestroyedEntries) {
    eng::GameObject* parent = eng::GameObject::Create("parent");
    ba::GameObjectPool pool(plain, &parent->transform(), 3);
    // Switching the parent off leaves each entry's activeSelf() true; a count based on the whole
    // hierarchy would give 0 here.
    parent->SetActive(false);
    EXPECT_EQ(pool.ActiveCount(), 3) << "the entries' own flags count";
    // The slot of a destroyed entry stays in the list and reads as null, so later entries keep
    // their indices while counts and searches pass over it.
    eng::Object::Destroy(pool.pool[0].get());
    EXPECT_EQ(pool.ActiveCount(), 2);
    EXPECT_EQ(pool.GetNextActive(), pool.pool[1].get());
    EXPECT_EQ(pool.GetGameObjectArray()[0], nullptr);
}

TEST_F(PoolTest, AddToPoolAppendsExistingObjectsUnchanged) {
    ba::GameObjectPool pool(plain, eng::Vec3{}, 0);
    EXPECT_EQ(pool.ActiveCount(), 0);
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    b->SetActive(false);
    std::vector<eng::GameObject*> list{a, b};
    pool.AddToPool(list);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_FALSE(pool.pool[1]->activeSelf());
    ba_test::LogCapture errors(eng::LogType::Error);
    // A second, still empty pool is needed, since the first now holds two objects. With nothing to
    // hand out, GetNext() logs one error and answers null.
    ba::GameObjectPool empty(plain, eng::Vec3{}, 0);
    EXPECT_EQ(empty.GetNext(), nullptr);
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(PoolTest, TypedPoolAnswersObjectsOrComponentsAndNeverGrows) {
    ba::ObjectPool<Bullet> pool(bullet, eng::Vec3{}, 3);
    ASSERT_EQ(pool.Count(), 3);
    // GetNext() and GetNextGameObject() share one cursor: the first takes entry 0, so the second
    // gets entry 1.
    EXPECT_EQ(pool.GetNext(), pool.pool[0].poolScript.get());
    EXPECT_EQ(pool.GetNextGameObject(), pool.pool[1].poolGameObject.get());
    pool.pool[1].poolScript->damage = 7;
    EXPECT_EQ(pool.GetNextActive([](Bullet* b) { return b->damage == 7; }), pool.pool[1].poolScript.get());
    // The lambda's parameter type selects the kind of condition: a Bullet* tests the script, an
    // eng::GameObject* tests the object, and the method answers the object either way.
    EXPECT_EQ(pool.GetNextGameObjectActive([](Bullet* b) { return b->damage == 7; }),
              pool.pool[1].poolGameObject.get());
    EXPECT_EQ(pool.GetNextGameObjectActive([](eng::GameObject*) { return false; }), nullptr);
    EXPECT_EQ(pool.GetNextActive(nullptr), nullptr);
    EXPECT_EQ(pool.GetNextNotActive(), nullptr) << "all active: none, and no growth";
    EXPECT_EQ(pool.GetNextGameObjectNotActive(), nullptr);
    EXPECT_EQ(pool.Count(), 3);
    // Gives the inactive searches their single candidate, which GetByIndex(2) later switches on
    // again.
    pool.ToggleByIndex(2, false);
    EXPECT_EQ(pool.GetNextNotActive(), pool.pool[2].poolScript.get());
    EXPECT_EQ(pool.GetNextGameObjectNotActive([](eng::GameObject*) { return true; }),
              pool.pool[2].poolGameObject.get());
    EXPECT_EQ(pool.GetByIndex(2), pool.pool[2].poolScript.get());
    EXPECT_TRUE(pool.pool[2].poolGameObject->activeSelf());
    EXPECT_NE(pool.GetGameObjectByIndex(pool.Count()), nullptr);
    EXPECT_EQ(pool.Count(), 4) << "only GetByIndex(Count) grows";
}

TEST_F(PoolTest, TypedPoolArraysAndAdds) {
    ba::ObjectPool<Bullet> pool(bullet, eng::Vec3{}, 2);
    pool.ToggleByIndex(0, false);
    const std::vector<Bullet*> active = pool.GetActiveArray();
    ASSERT_EQ(static_cast<int>(active.size()), pool.ActiveCount());
    EXPECT_EQ(active[0], pool.pool[1].poolScript.get());
    EXPECT_EQ(pool.GetActiveGameObjectList().size(), 1u);
    EXPECT_EQ(pool.GetList().size(), 2u);
    EXPECT_EQ(pool.GetGameObjectList().size(), 2u) << "a copy";

    eng::GameObject* withBullet = eng::GameObject::Create("wb");
    Bullet* b = withBullet->AddComponent<Bullet>();
    // An object without a Bullet is still accepted. Its entry has an empty poolScript, which
    // GetArray() passes on as null at index 3.
    eng::GameObject* without = eng::GameObject::Create("wo");
    std::vector<eng::GameObject*> objects{withBullet, without};
    pool.AddToPool(objects);
    EXPECT_EQ(pool.pool[2].poolScript.get(), b);
    EXPECT_FALSE(pool.pool[3].poolScript);
    std::vector<Bullet*> scripts{b};
    // Adding by script finds the object from the component. The same object now sits at indices 2
    // and 4, so duplicates are not filtered out.
    pool.AddToPool(scripts);
    EXPECT_EQ(pool.pool[4].poolGameObject.get(), withBullet);
    EXPECT_EQ(pool.GetArray()[3], nullptr);
    EXPECT_EQ(pool.GetNextActive([](Bullet*) { return true; }), pool.pool[1].poolScript.get());
}

TEST_F(PoolTest, PoolerHandsOutRoundRobinAndCallsTheSpawnHook) {
    eng::GameObject* host = eng::GameObject::Create("pooler");
    // The component must not wake on AddComponent(), because waking builds the queues from the
    // pool list, which is filled afterwards.
    host->SetActive(false);
    auto* pooler = host->AddComponent<ba::ObjectPooler>();
    EXPECT_EQ(ba::ObjectPooler::Instance.get(), nullptr) << "an inactive object has not woken yet";
    eng::ObjectTemplate poolable{"P", [](eng::GameObject& go) { go.AddComponent<Poolable>(); }};
    pooler->pools.push_back({"shot", poolable, 2});
    pooler->pools.push_back({"plain", plain, 1});
    host->SetActive(true);
    EXPECT_EQ(ba::ObjectPooler::Instance.get(), pooler);
    ASSERT_EQ(pooler->poolDictionary.size(), 2u);
    const auto& q = pooler->poolDictionary.find("shot")->second;
    ASSERT_EQ(q.objects.size(), 2u);
    // Both pointers are taken before the first spawn, so the loop compares with the order in which
    // the queue was built.
    eng::GameObject* a = q.objects[0].get();
    eng::GameObject* b = q.objects[1].get();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), &host->transform());

    const std::vector<eng::GameObject*> expected{a, b, a, b};
    for (eng::GameObject* e : expected) {
        // Deactivating first means that the active flag checked afterwards was set by
        // SpawnFromPool(). Four spawns over two entries call each hook twice.
        e->SetActive(false);
        EXPECT_EQ(pooler->SpawnFromPool("shot"), e);
        EXPECT_TRUE(e->activeSelf());
    }
    EXPECT_EQ(a->GetComponent<Poolable>()->spawns, 2);
    EXPECT_TRUE(a->GetComponent<Poolable>()->wasActiveAtSpawn);
    EXPECT_NE(pooler->SpawnFromPool("plain"), nullptr) << "no hook is fine";

    ba_test::LogCapture warnings(eng::LogType::Warning);
    EXPECT_EQ(pooler->SpawnFromPool("missing"), nullptr);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(warnings.lines[0], "missing not found!");

    eng::Object::Destroy(host);
    engine.Step();
    // Instance is static and outlives the host, so it has to read as empty once the host is gone
    // or it would reach into the next test.
    EXPECT_FALSE(ba::ObjectPooler::Instance);
}

TEST_F(PoolTest, PoolerStopsAtADuplicateTag) {
    eng::GameObject* host = eng::GameObject::Create("pooler");
    host->SetActive(false);
    auto* pooler = host->AddComponent<ba::ObjectPooler>();
    // The first "a" is built, the second logs an error and ends the building, so "b" gets no queue
    // and the dictionary holds one entry.
    pooler->pools = {{"a", plain, 1}, {"a", plain, 1}, {"b", plain, 1}};
    ba_test::LogCapture errors(eng::LogType::Error);
    host->SetActive(true);
    EXPECT_EQ(pooler->poolDictionary.size(), 1u);
    EXPECT_EQ(errors.lines.size(), 1u);
    // Waking a second time would meet the duplicate again and log a second error.
    host->SetActive(false);
    host->SetActive(true);
    EXPECT_EQ(errors.lines.size(), 1u) << "queues are built once";
}

}  // namespace
