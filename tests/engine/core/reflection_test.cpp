/*
 * Checks how types describe themselves as text. A static Reflect function gives a type its name,
 * base, fields, methods and statics, and the tests reach the resulting TypeInfo through an
 * object's Type(), through Registry::Ensure or by name. They then read, write or invoke members
 * through it and compare the text with the members themselves. The second half does the same for
 * static fields of many kinds, whose text must follow their current value.
 */
#include "engine/core/reflection.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

struct BaseThing : eng::Component {
    int hits = 0;
    void Hit() { ++hits; }
    static void Reflect(eng::TypeBuilder<BaseThing>& t) { t.Name("test.BaseThing").Method("Hit", &BaseThing::Hit); }
};

// Base<BaseThing>() in Reflect is what ties the two descriptions together: through it, a lookup on
// Thing finds Hit and IsA accepts BaseThing. The fields speed and on carry a marker, while where
// has none.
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
    // The name holds only the part after the dot of "test.Thing".
    EXPECT_EQ(info->name, "Thing");
    const eng::FieldInfo* speed = info->FindField("speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->markers, eng::Marker::ConsoleField);
    EXPECT_EQ(speed->get(*t), "1.5");
    EXPECT_TRUE(speed->set(*t, "4.25"));
    EXPECT_EQ(t->speed, 4.25f);
    // A text that is no number is refused, and the field keeps the 4.25 set before.
    EXPECT_FALSE(speed->set(*t, "fast"));
    EXPECT_EQ(t->speed, 4.25f);
    EXPECT_TRUE(info->FindField("where")->set(*t, "4, 5, 6"));
    EXPECT_EQ(t->where, (eng::Vec3{4, 5, 6}));
    // A vector needs all three parts. Spaces after the commas are accepted, as the line above
    // shows, but a missing part is not filled in.
    EXPECT_FALSE(info->FindField("where")->set(*t, "4,5"));
}

// Reals show as the shortest text that reads back as the same value, so an
// edit of what is shown stores what was there (%g showed 1.23456788 as
// 1.23457, and an edit stored 1.23457003).
TEST(ReflectionTest, RealsShowAsTextThatReadsBackExactly) {
    eng::Engine engine;
    Thing* t = eng::GameObject::Create()->AddComponent<Thing>();
    const eng::FieldInfo* speed = t->Type()->FindField("speed");
    // Whole values show without a decimal point, so 2.0f is "2", and negative zero keeps its sign.
    // "1.2345679" has fewer digits than the literal beside it, yet both name the same float.
    const std::pair<float, const char*> cases[] = {
        {1.23456788f, "1.2345679"},
        {2.0f, "2"},
        {0.1f, "0.1"},
        {-0.0f, "-0"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {123456792.0f, "123456792"},
    };
    for (const auto& [value, text] : cases) {
        t->speed = value;
        EXPECT_EQ(speed->get(*t), text);
        // Puts in a value that no row uses, so a set that reports success without storing anything
        // would be noticed.
        t->speed = 7;
        ASSERT_TRUE(speed->set(*t, text));
        EXPECT_EQ(t->speed, value) << text;
    }
}

TEST(ReflectionTest, MethodsAreFoundThroughTheBase) {
    eng::Engine engine;
    Thing* t = eng::GameObject::Create()->AddComponent<Thing>();
    // Hit is registered on BaseThing alone, so finding it from Thing means the search goes on into
    // the base.
    const eng::MethodInfo* hit = t->Type()->FindMethod("Hit");
    ASSERT_NE(hit, nullptr);
    hit->invoke(*t);
    EXPECT_EQ(t->hits, 1);
    EXPECT_TRUE(t->Type()->IsA(eng::Registry::Ensure<BaseThing>()));
}

TEST(ReflectionTest, TypesAreFoundByFullOrShortName) {
    // Needs neither an engine nor an object: once the type is registered, its full and its short
    // name lead to the same TypeInfo.
    eng::Registry::Ensure<Thing>();
    const eng::TypeInfo* byFull = eng::Registry::FindByName("test.Thing");
    ASSERT_NE(byFull, nullptr);
    EXPECT_EQ(eng::Registry::FindByName("Thing"), byFull);
    EXPECT_EQ(eng::Registry::FindByName("test.Nothing"), nullptr);
    ASSERT_EQ(byFull->statics.size(), 1u);
    EXPECT_EQ(byFull->statics[0].get(), "7");
}

// The value counts only when ok is true; for a refused text the test does not look at what is left
// in the result.
struct ValueCase {
    const char* text;
    bool ok;
    int value;
};

TEST(ReflectionTest, IntegerParsingIsStrict) {
    // Spaces around the number are allowed, but the rest of the text must be a whole decimal
    // number. "9999999999" is too large for a 32-bit int and is refused, not cut to fit, and
    // "0x10" is not read as the 0 it begins with.
    const ValueCase cases[] = {{"12", true, 12}, {" -3 ", true, -3},       {"1.5", false, 0},
                               {"", false, 0},   {"9999999999", false, 0}, {"0x10", false, 0}};
    for (const ValueCase& c : cases) {
        int v = 0;
        EXPECT_EQ(eng::ParseValue(c.text, v), c.ok) << c.text;
        if (c.ok) { EXPECT_EQ(v, c.value) << c.text; }
    }
}

}  // namespace

namespace {

// A value kept elsewhere and read through get(), as a per-engine value is.
struct Kept {
    float value = 2.5f;
    const float& get() const { return value; }
};

// A type whose static fields hold every kind of value a game type keeps there.
struct Holder : eng::Component {
    // A handle and a raw pointer to the same type, to show that both read as "null" while empty
    // and as the component once set.
    static eng::Ref<Holder> instance;
    static Holder* raw;
    static constexpr const char* channel = "default_channel";
    static constexpr std::string_view view = "MorloKey";
    static constexpr std::uint8_t mask = 0xAA;
    static constexpr std::int16_t limit = -16;
    static constexpr std::chrono::hours margin{12};
    static constexpr double ratio = 0.25;
    static constexpr eng::Color tint{1, 0.5f, 0, 1};
    static const std::array<eng::Vec3, 2> corners;
    static Kept kept;
    // Most entries register a variable, whose type decides how the text looks. The last one,
    // "read", registers a function instead, and its result is the text.
    static void Reflect(eng::TypeBuilder<Holder>& t) {
        t.Name("test.Holder")
            .Static("instance", &Holder::instance)
            .Static("raw", &Holder::raw)
            .Static("channel", &Holder::channel)
            .Static("view", &Holder::view)
            .Static("mask", &Holder::mask)
            .Static("limit", &Holder::limit)
            .Static("margin", &Holder::margin)
            .Static("ratio", &Holder::ratio)
            .Static("tint", &Holder::tint)
            .Static("corners", &Holder::corners)
            .Static("kept", &Holder::kept)
            .Static("read", [] { return std::string("computed"); });
    }
};
eng::Ref<Holder> Holder::instance;
Holder* Holder::raw = nullptr;
const std::array<eng::Vec3, 2> Holder::corners = {eng::Vec3{1, 0, 1}, eng::Vec3{-1, 0, 1}};
Kept Holder::kept;

// Returns the text of the first static with this name. The fallback equals no text expected here,
// so a name that was not registered fails the comparison and shows why.
std::string StaticNamed(const eng::TypeInfo& t, std::string_view name) {
    for (const eng::StaticFieldInfo& s : t.statics)
        if (s.name == name) return s.get();
    return "<missing>";
}

TEST(ReflectionTest, StaticFieldsReadAsTextOfTheirCurrentValue) {
    eng::Engine engine;
    const eng::TypeInfo& t = eng::Registry::Ensure<Holder>();
    struct Case {
        const char* field;
        const char* text;
    };
    // The mask is one byte wide but must show as a number, 0xAA being 170, and not as a character.
    // A span of hours carries its unit. Array entries are parted by semicolons, because the commas
    // already part the numbers inside each vector.
    const Case cases[] = {
        {"instance", "null"},
        {"raw", "null"},
        {"channel", "default_channel"},
        {"view", "MorloKey"},
        {"mask", "170"},
        {"limit", "-16"},
        {"margin", "12h"},
        {"ratio", "0.25"},
        {"tint", "1,0.5,0,1"},
        {"corners", "[1,0,1; -1,0,1]"},
        {"read", "computed"},
        {"kept", "2.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(StaticNamed(t, c.field), c.text) << c.field;

    // Handles and pointers show the live component, by its object's name and type.
    Holder* h = eng::GameObject::Create("Keeper")->AddComponent<Holder>();
    // Set after the type was registered and read once, so the new text shows that the value is
    // fetched on each call.
    Holder::instance = h;
    Holder::raw = h;
    EXPECT_EQ(StaticNamed(t, "instance"), "Keeper (test.Holder)");
    EXPECT_EQ(StaticNamed(t, "raw"), "Keeper (test.Holder)");
    eng::Object::Destroy(&h->gameObject());
    EXPECT_EQ(StaticNamed(t, "instance"), "null");  // a destroyed instance reads as gone at once
    // A raw pointer does not notice the destruction as the handle does, and being static it
    // outlives this test and its engine, so it is cleared by hand.
    Holder::raw = nullptr;
}

}  // namespace
