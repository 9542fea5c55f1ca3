/*
 * Checks that CachedTransform fills its reference on the first MyTransform call and not earlier,
 * and that the type is registered under its full name. A small subclass exposes the reference, so
 * the test can look at it without setting off the lookup.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "src/tools/cached_transform.h"

namespace {

class Cached : public ba::CachedTransform {
public:
    const eng::Ref<eng::Transform>& cache() const { return _MyTransform; }
};

TEST(CachedTransform, LooksUpOnFirstReadAndKeepsTheCache) {
    eng::Engine engine;
    eng::GameObject* go = eng::GameObject::Create("unit");
    auto* c = go->AddComponent<Cached>();
    EXPECT_FALSE(c->cache()) << "nothing is looked up before the first read";
    EXPECT_EQ(&c->MyTransform(), &go->transform());
    EXPECT_EQ(c->cache().get(), &go->transform());
    c->MyTransform().SetPosition({1, 2, 3});
    EXPECT_EQ(go->transform().position(), (eng::Vec3{1, 2, 3}));
}

TEST(CachedTransform, RegistersAsABaseType) {
    const eng::TypeInfo& info = eng::Registry::Ensure<ba::CachedTransform>();
    EXPECT_EQ(info.fullName, "ba.CachedTransform");
}

}  // namespace
