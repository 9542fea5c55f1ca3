/*
 * Checks keyframe curves: evaluation between and outside the keys, key order, and reading from and
 * writing to JSON. Most checks compare evaluated values with results worked out by hand, and the
 * JSON tests also compare the keys themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/curve.h"

namespace {

using eng::AnimationCurve;
using eng::Keyframe;

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsOutside) {
    AnimationCurve flat({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}});   // smoothstep
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);            // slope 2
    // The fields are time, value, in tangent, out tangent. Halfway, both tangents weigh an eighth
    // with opposite signs: 4 * 0.125 + (-4) * (-0.125) = 1.
    AnimationCurve bump({Keyframe{0, 0, 0, 4}, Keyframe{1, 0, -4, 0}});  // up and back down
    struct Case {
        const AnimationCurve* c;
        float t;
        float want;
    } cases[] = {
        {&flat, 0.0f, 0.0f},  {&flat, 0.25f, 0.15625f}, {&flat, 0.5f, 0.5f}, {&flat, 1.0f, 1.0f},
        {&flat, -3.0f, 0.0f}, {&flat, 7.0f, 1.0f},      {&line, 0.5f, 1.0f}, {&line, 1.5f, 3.0f},
        {&line, -1.0f, 0.0f}, {&line, 9.0f, 4.0f},      {&bump, 0.5f, 1.0f}, {&bump, 1.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.c->Evaluate(c.t), c.want, 1e-5f) << "t=" << c.t;
}

TEST(AnimationCurve, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    AnimationCurve one({Keyframe{2, 5, 1, 1}});
    EXPECT_EQ(one.Evaluate(-10), 5.0f);
    EXPECT_EQ(one.Evaluate(10), 5.0f);
    // An infinite out tangent turns the segment into a step: it holds 1 up to the next key and
    // jumps to 3 at time 1.
    AnimationCurve step({Keyframe{0, 1, 0, INFINITY}, Keyframe{1, 3, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 3.0f);
    // Both ends lie at time 1, so there is no slope to compute; the end value 2 is expected even
    // before that time.
    EXPECT_EQ(AnimationCurve::Linear(1, 0, 1, 2).Evaluate(0.5f), 2.0f) << "zero-length line";
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 0.7f).Evaluate(0.4f), 0.7f);
    EXPECT_EQ(AnimationCurve::Linear(0, 0, 1, 1).Evaluate(NAN), 0.0f);
}

TEST(AnimationCurve, KeepsKeysSortedByTime) {
    AnimationCurve c({Keyframe{1, 10}, Keyframe{0, 0}});
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    // AddKey returns the index where the key landed: 0.5 falls between 0 and 1, so 1; time 3 goes
    // last, so 3.
    EXPECT_EQ(c.AddKey(Keyframe{0.5f, 5}), 1);
    EXPECT_EQ(c.AddKey(Keyframe{3, 1}), 3);
    EXPECT_EQ(c.length(), 4);
    EXPECT_EQ(c.Evaluate(0.5f), 5.0f);
}

TEST(AnimationCurve, ReadsEveryJsonFormAndRoundTrips) {
    // The same straight line in three forms: objects under "keys", bare rows of time, value, in
    // and out tangent, and a mix of both with the keys out of order.
    const char* forms[] = {
        R"({"keys":[{"time":0,"value":0,"outTangent":1},{"time":1,"value":1,"inTangent":1}]})",
        R"([[0,0,0,1],[1,1,1,0]])",
        R"({"keys":[[1,1,1,0],{"time":0,"value":0,"inTangent":0,"outTangent":1}]})",
    };
    for (const char* f : forms) {
        AnimationCurve c;
        std::string err;
        ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(f), c, err)) << f << ": " << err;
        EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f) << f;
        AnimationCurve back;
        ASSERT_TRUE(AnimationCurve::FromJson(c.ToJson(), back, err)) << err;
        EXPECT_TRUE(std::equal(c.keys().begin(), c.keys().end(), back.keys().begin(), back.keys().end()));
    }
    // JSON has no number for infinity, so a step's tangent gets a round trip of its own.
    AnimationCurve step({Keyframe{0, 1, 0, INFINITY}, Keyframe{1, 3, 0, 0}}), back;
    std::string err;
    ASSERT_TRUE(AnimationCurve::FromJson(step.ToJson(), back, err)) << err;
    EXPECT_TRUE(std::isinf(back.keys()[0].outTangent));
}

TEST(AnimationCurve, RejectsBadJsonWithAReasonAndKeepsTheCurve) {
    const char* bad[] = {
        R"({"nokeys":[]})",
        R"({"keys":3})",
        R"([[0]])",
        R"([[0,"x"]])",
        R"([{"time":0}])",
        R"([{"time":0,"value":1,"inTangent":"up"}])",
        R"(5)",
        R"([{"time":"inf","value":1}])",
    };
    for (const char* b : bad) {
        // The curve starts with a known key, so a failed read that had already overwritten it
        // would no longer give 42.
        AnimationCurve c({Keyframe{0, 42}});
        std::string err;
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(b), c, err)) << b;
        EXPECT_FALSE(err.empty()) << b;
        EXPECT_EQ(c.Evaluate(0), 42.0f) << b;
    }
}

}  // namespace
