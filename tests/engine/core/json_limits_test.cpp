// Bounds on outside JSON: deep or large texts are refused before parsing,
// and values of any depth are shown without recursion.
#include "engine/core/json_limits.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_data.h"
#include "tests/common/log_capture.h"

namespace {

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A value of the given depth built without parsing (the library's
// destructor needs no recursion, so it can be freed).
nlohmann::json DeepValue(std::size_t depth) {
    nlohmann::json root = nlohmann::json::array();
    nlohmann::json* at = &root;
    for (std::size_t i = 1; i < depth; ++i) {
        at->push_back(nlohmann::json::array());
        at = &at->back();
    }
    return root;
}

TEST(JsonLimits, CountsLevelsOutsideStringsAndNamesWhereTheLimitIsPassed) {
    struct Case {
        std::string text;
        std::string problem;  // empty: within the limits
    } cases[] = {
        {Nested(64), ""},
        {Nested(65), "nests deeper than 64 levels at line 1, column 65"},
        {"{\"a\": \"" + std::string(100, '[') + "\"}", ""},
        {"[\"\\\"[[[[\", " + Nested(63) + "]", ""},
        {"\n\n  " + Nested(100'000), "nests deeper than 64 levels at line 3, column 67"},
        {"]]]]" + Nested(3), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::JsonLimits::Problem(c.text), c.problem) << c.text.substr(0, 80);
    EXPECT_EQ(eng::JsonLimits::Problem("[1, 2]", 64, 5), "is 6 bytes, more than the 5 allowed");
}

TEST(JsonLimits, TheEnginesReaderRefusesADeepTextNamingItsSource) {
    eng::Engine engine;
    auto r = eng::Resources::ParseJson(Nested(100'000), "assets/ui.json");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, "assets/ui.json: nests deeper than 64 levels at line 1, column 65; it is not read");
    EXPECT_TRUE(eng::Resources::ParseJson(Nested(64), "x"));
    // Valid JSON the reader cannot hold is an error too, not an exception.
    auto huge = eng::Resources::ParseJson(R"({"speed": 1E400})", "arena.json");
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error, "arena.json: number overflow parsing '1E400'");
}

TEST(JsonLimits, AnExcerptOfAValueOfAnyDepthIsCutWithoutWalkingAllOfIt) {
    EXPECT_EQ(eng::JsonLimits::Excerpt(DeepValue(100'000)), std::string(37, '[') + "...");
    EXPECT_EQ(eng::JsonLimits::Excerpt(nlohmann::json::parse(R"({"a": [1, true, "x"], "b": {}})")),
              R"({"a":[1,true,"x"],"b":{}})");
    EXPECT_EQ(eng::JsonLimits::Excerpt(nlohmann::json::parse(R"([[1, 2], [3, [4]]])")), "[[1,2],[3,[4]]]");
    EXPECT_EQ(eng::JsonLimits::Excerpt(std::string(50, 'a')), "\"" + std::string(36, 'a') + "...");
}

// A layout refused as a whole names its value in the message: a deep one
// must not be written out whole for that (it overran the stack).
TEST(JsonLimits, TuningDataRefusingADeepValueShowsItShort) {
    eng::Engine engine;
    ba_test::LogCapture errors;
    eng::SceneDataReader reader("ui.json");
    reader.Apply(DeepValue(200'000), "hud", {});
    ASSERT_EQ(errors.count(), 1);
    EXPECT_NE(errors.lines[0].find("must be an object {...}, not [[[["), std::string::npos) << errors.lines[0];
}

}  // namespace
