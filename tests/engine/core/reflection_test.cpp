#include "engine/core/reflection.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

struct BaseThing : eng::Component {
    int hits = 0;
    void Hit() { ++hits; }
    static void Reflect(eng::TypeBuilder<BaseThing>& t) { t.Name("test.BaseThing").Method("Hit", &BaseThing::Hit); }
};

struct Thing : BaseThing {
    float speed = 1.5f;
    bool on = false;
    eng::Vec3 where{1, 2, 3};
    static int count;
    static void Reflect(eng::TypeBuilder<Thing>& t) {
        t.Name("test.Thing")
            .Base<BaseThing>()
            .Field("speed", &Thing::speed, eng::Marker::ConsoleField)
            .Field("on", &Thing::on, eng::Marker::DebugField)
            .Field("where", &Thing::where)
            .Static("count", &Thing::count);
    }
};
int Thing::count = 7;

TEST(ReflectionTest, FieldsReadAndWriteAsText) {
    eng::Engine engine;
    Thing* t = eng::GameObject::Create()->AddComponent<Thing>();
    const eng::TypeInfo* info = t->Type();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "Thing");
    const eng::FieldInfo* speed = info->FindField("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->markers, eng::Marker::ConsoleField);
    EXPECT_EQ(speed->get(*t), "1.5");
    EXPECT_TRUE(speed->set(*t, "4.25"));
    EXPECT_EQ(t->speed, 4.25f);
    EXPECT_FALSE(speed->set(*t, "fast"));
    EXPECT_EQ(t->speed, 4.25f);
    EXPECT_TRUE(info->FindField("where")->set(*t, "4, 5, 6"));
    EXPECT_EQ(t->where, (eng::Vec3{4, 5, 6}));
    EXPECT_FALSE(info->FindField("where")->set(*t, "4,5"));
}

TEST(ReflectionTest, MethodsAreFoundThroughTheBase) {
    eng::Engine engine;
    Thing* t = eng::GameObject::Create()->AddComponent<Thing>();
    const eng::MethodInfo* hit = t->Type()->FindMethod("Hit");
    ASSERT_NE(hit, nullptr);
    hit->invoke(*t);
    EXPECT_EQ(t->hits, 1);
    EXPECT_TRUE(t->Type()->IsA(eng::Registry::Ensure<BaseThing>()));
}

TEST(ReflectionTest, TypesAreFoundByFullOrShortName) {
    eng::Registry::Ensure<Thing>();
    const eng::TypeInfo* byFull = eng::Registry::FindByName("test.Thing");
    ASSERT_NE(byFull, nullptr);
    EXPECT_EQ(eng::Registry::FindByName("Thing"), byFull);
    EXPECT_EQ(eng::Registry::FindByName("test.Nothing"), nullptr);
    ASSERT_EQ(byFull->statics.size(), 1u);
    EXPECT_EQ(byFull->statics[0].get(), "7");
}

struct ValueCase {
    const char* text;
    bool ok;
    int value;
};

TEST(ReflectionTest, IntegerParsingIsStrict) {
    const ValueCase cases[] = {{"12", true, 12},   {" -3 ", true, -3}, {"1.5", false, 0},
                               {"", false, 0},     {"9999999999", false, 0}, {"0x10", false, 0}};
    for (const ValueCase& c : cases) {
        int v = 0;
        EXPECT_EQ(eng::ParseValue(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
