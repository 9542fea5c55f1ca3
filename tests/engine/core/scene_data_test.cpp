// The scene data loader: tuning values from JSON into reflected fields.
#include "engine/core/scene_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/curve.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "tests/common/log_capture.h"

namespace {

using nlohmann::json;

// A plain struct with its own Reflect, used both as a nested field of Tuned and as a target of its
// own. The range holds for each entry, from 0 to 1 with both ends allowed, and the list itself
// must have at least one entry.
struct Limits {
    std::vector<float> steps{0.5f};
    static void Reflect(eng::TypeBuilder<Limits>& t) {
        t.Name("test.Limits")
            .Field("steps", &Limits::steps, eng::Marker::SceneData, eng::FieldRange::Between(0, 1).WithEntries(1));
    }
};

// Holds a tuning field on a base type, to show that data for a derived type reaches it. Above(0)
// leaves out 0 itself: an interval of 0 is refused.
struct TunedBase : eng::Component {
    float interval = 2.0f;
    static void Reflect(eng::TypeBuilder<TunedBase>& t) {
        t.Name("test.TunedBase")
            .Field("interval", &TunedBase::interval, eng::Marker::SceneData, eng::FieldRange::Above(0));
    }
};

// Has a tuning field for each kind of value tested here. The test for bad values compares the
// fields with these defaults, so a default changed here must be changed there too.
struct Tuned : TunedBase {
    int count = 3;
    bool loud = false;
    std::string label = "none";
    eng::Vec3 offset{1, 1, 1};
    eng::Color tint{1, 1, 1, 1};
    eng::Ease ease = eng::Ease::Linear;
    eng::AnimationCurve curve;
    Limits limits;
    float watched = 0;  // reflected for the debugger, not tuning data
    static void Reflect(eng::TypeBuilder<Tuned>& t) {
        t.Name("test.Tuned")
            .Base<TunedBase>()
            .Field("count", &Tuned::count, eng::Marker::SceneData, eng::FieldRange::Between(1, 30))
            .Field("loud", &Tuned::loud, eng::Marker::SceneData)
            .Field("label", &Tuned::label, eng::Marker::SceneData)
            .Field("offset", &Tuned::offset, eng::Marker::SceneData)
            .Field("tint", &Tuned::tint, eng::Marker::SceneData)
            .Field("ease", &Tuned::ease, eng::Marker::SceneData)
            .Field("curve", &Tuned::curve, eng::Marker::SceneData)
            .Field("limits", &Tuned::limits, eng::Marker::SceneData)
            .Field("watched", &Tuned::watched, eng::Marker::DebugField);
    }
};

class SceneDataTest : public ::testing::Test {
protected:
    eng::Engine engine;
    // Initialized after engine, in order of declaration, so an engine exists by the time the
    // object is created.
    Tuned* tuned = eng::GameObject::Create("tuned")->AddComponent<Tuned>();
    // The text given here names the data in messages: together with the object name passed to
    // Apply, an error starts with "Tuning data test.json, enemy".
    eng::SceneDataReader reader{"test.json"};
    // One capture for each log type, so a test can tell that a fault came as an error and not as a
    // warning, or the other way round.
    ba_test::LogCapture errors{eng::LogType::Error};
    ba_test::LogCapture warnings{eng::LogType::Warning};
};

TEST_F(SceneDataTest, SetsEveryTuningFieldTheDataNamesOnTheTypeAndItsBases) {
    reader.Apply(json::parse(R"({
        "interval": 0.25, "count": 7, "loud": true, "label": "boss", "offset": [0, 2, -3.5],
        "tint": [1, 0.5, 0, 1], "ease": "OutBack", "curve": {"keys": [[0, 1], [1, 3]]},
        "limits": {"steps": [0.1, 0.9]}
    })"),
                 "enemy", {*tuned});
    EXPECT_EQ(tuned->interval, 0.25f) << "a field of the base type";
    EXPECT_EQ(tuned->count, 7);
    EXPECT_TRUE(tuned->loud);
    EXPECT_EQ(tuned->label, "boss");
    EXPECT_EQ(tuned->offset, (eng::Vec3{0, 2, -3.5f}));
    EXPECT_EQ(tuned->tint, (eng::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(tuned->ease, eng::Ease::OutBack);
    // Keys are pairs of time and value. Sampling exactly at the key at time 1 gives its value of
    // 3, whatever the curve does between the keys.
    EXPECT_FLOAT_EQ(tuned->curve.Evaluate(1), 3.0f);
    EXPECT_EQ(tuned->limits.steps, (std::vector<float>{0.1f, 0.9f})) << "a nested struct, from a nested object";
    EXPECT_TRUE(errors.lines.empty() && warnings.lines.empty()) << reader.errors() << " errors";

    // A second Apply with the same reader and target changes only what this data names.
    reader.Apply(json::parse(R"({"count": 9})"), "enemy", {*tuned});
    EXPECT_EQ(tuned->count, 9);
    EXPECT_EQ(tuned->label, "boss") << "a field the data leaves out keeps its value";
}

// A bad value is named with the asset, the object, the field and the problem,
// and the field keeps the value it had.
TEST_F(SceneDataTest, ABadValueIsLoggedAndTheFieldKeepsItsValue) {
    // Data with a single fault and the part of the message that describes it. Messages about a
    // nested struct extend the object's name, as in enemy.limits, and list entries count from
    // zero, so in [0.5, 2] the 2 is entry 1.
    struct Case {
        const char* data;
        const char* says;
    } cases[] = {
        {R"({"interval": "fast"})", R"("interval" must be a number, not "fast")"},
        {R"({"interval": 0})", R"("interval" must be greater than 0, not 0)"},
        {R"({"count": 1.5})", R"("count" must be a whole number, not 1.5)"},
        {R"({"count": 31})", R"("count" must be from 1 to 30, not 31)"},
        {R"({"loud": 1})", R"("loud" must be true or false)"},
        {R"({"label": 5})", R"("label" must be a text)"},
        {R"({"offset": [1, 2]})", R"("offset" must be [x, y, z], not [1,2])"},
        {R"({"tint": [1, 1, 1]})", R"("tint" must be [r, g, b, a])"},
        {R"({"ease": "Wobble"})", R"("ease" must be the name of an easing)"},
        {R"({"curve": 3})", R"("curve" must be a curve)"},
        {R"({"limits": {"steps": [0.5, 2]}})", R"(enemy.limits: "steps" entry 1 must be from 0 to 1)"},
        {R"({"limits": {"steps": []}})", R"(enemy.limits: "steps" needs at least 1 entry)"},
        {R"({"limits": [0.5]})", R"(enemy.limits: must be an object)"},
    };
    const std::vector<float> steps = tuned->limits.steps;
    for (const Case& c : cases) {
        // Emptied for each case, so the count of one below belongs to this case alone.
        errors.lines.clear();
        reader.Apply(json::parse(c.data), "enemy", {*tuned});
        ASSERT_EQ(errors.count(), 1) << c.data;
        // Position 0 means that the message begins with the asset and the object, while the
        // problem may stand anywhere after them.
        EXPECT_EQ(errors.lines[0].rfind("Tuning data test.json, enemy", 0), 0u) << errors.lines[0];
        EXPECT_NE(errors.lines[0].find(c.says), std::string::npos) << errors.lines[0];
        // Each case checks all the tuning fields and not just the faulty one. The target is never
        // reset between cases, so a value that slipped through would also show in the cases after
        // it.
        EXPECT_EQ(tuned->interval, 2.0f);
        EXPECT_EQ(tuned->count, 3);
        EXPECT_FALSE(tuned->loud);
        EXPECT_EQ(tuned->label, "none");
        EXPECT_EQ(tuned->offset, (eng::Vec3{1, 1, 1}));
        EXPECT_EQ(tuned->tint, (eng::Color{1, 1, 1, 1}));
        EXPECT_EQ(tuned->ease, eng::Ease::Linear);
        EXPECT_EQ(tuned->curve.length(), 0);
        EXPECT_EQ(tuned->limits.steps, steps);
    }
    EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(SceneDataTest, KeysThatSetNothingAreWarnedAboutUnlessTheCallerReadsThem) {
    // The last argument lists keys that the caller reads for itself. Tuned has no field called
    // position, yet this key brings no warning.
    reader.Apply(json::parse(R"({"intervall": 1, "watched": 4, "count": 5, "position": [0, 0, 0]})"), "enemy", {*tuned},
                 {"position"});
    // Four keys give two warnings: intervall matches no field, and watched is a field without the
    // SceneData marker. Of the others, count is set and position is left to the caller.
    ASSERT_EQ(warnings.count(), 2);
    EXPECT_NE(warnings.lines[0].find("unknown key \"intervall\""), std::string::npos) << warnings.lines[0];
    // The list of possible fields opens with those of the type itself, and the base's interval
    // follows later on.
    EXPECT_NE(warnings.lines[0].find("the tuning fields here are count, "), std::string::npos) << "what it could mean";
    EXPECT_NE(warnings.lines[0].find(", interval"), std::string::npos) << "the base's fields too";
    EXPECT_NE(warnings.lines[1].find("\"watched\" is a field of test.Tuned but not tuning data"), std::string::npos);
    EXPECT_EQ(tuned->watched, 0.0f);
    EXPECT_EQ(tuned->count, 5) << "the rest of the object is still read";
    EXPECT_TRUE(errors.lines.empty());

    // Data that is no object at all is one error against the whole object, since there are no keys
    // to look at.
    reader.Apply(json::parse("[1, 2]"), "enemy", {*tuned});
    ASSERT_EQ(errors.count(), 1);
    EXPECT_NE(errors.lines[0].find("enemy: must be an object"), std::string::npos) << errors.lines[0];
}

// Pooled objects share one object of data: its faults are told once.
TEST_F(SceneDataTest, OneReaderTellsEachFaultOnceAndCountsIt) {
    Tuned* twin = eng::GameObject::Create("twin")->AddComponent<Tuned>();
    // Holds one fault of each kind: 0 is below the range of count, which is an error, and colour
    // names no field, which is a warning.
    const json data = json::parse(R"({"count": 0, "colour": 1})");
    reader.Apply(data, "unit", {*tuned});
    reader.Apply(data, "unit", {*twin});
    // The second object met the same two faults, but neither the log nor the reader's own counters
    // grew. The reader remembers what it has told, so this holds only as long as the same one is
    // used.
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(reader.errors(), 1);
    EXPECT_EQ(reader.warnings(), 1);
}

// Several targets share one object: a placement struct beside a component.
TEST_F(SceneDataTest, SeveralTargetsShareOneObject) {
    Limits limits;
    // Each key goes to the target that has such a field: steps to the struct, count to the
    // component. Neither target knows both keys, and still nothing is warned about, so one target
    // that knows a key is enough.
    reader.Apply(json::parse(R"({"steps": [0.2], "count": 4})"), "mixed", {limits, *tuned});
    EXPECT_EQ(limits.steps, (std::vector<float>{0.2f}));
    EXPECT_EQ(tuned->count, 4);
    EXPECT_TRUE(warnings.lines.empty() && errors.lines.empty());
}

}  // namespace
