/*
 * Checks the random name, random number, names JSON and geometry helpers. The random tests rely on
 * replay: they seed the generator, draw the expected values directly, seed again with the same
 * number and compare what the helper returns. An extra or missing draw inside a helper would
 * therefore shift the sequence and fail the test. Rejected input is checked through a log capture,
 * by an empty result together with the lines logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "src/tools/utilities.h"
#include "tests/common/log_capture.h"
#include "tests/common/scratch_folders.h"

namespace {

namespace util = ba::MorloUtilities;

TEST(RandomNames, TableHasTheNamesInOrderWithTwoDoubles) {
    EXPECT_EQ(util::randomNames.size(), 84u);
    EXPECT_EQ(util::randomNames.front(), "AnhartEvents");
    EXPECT_EQ(util::randomNames[62], "Tyrasaurus Rex");
    EXPECT_EQ(util::randomNames[74], "Micanvil");
    EXPECT_EQ(util::randomNames[75], "Shgiters");
    EXPECT_EQ(util::randomNames[82], "Micanvil");
    EXPECT_EQ(util::randomNames[83], "Shgiters");
    // Two names stand twice, at 74 and 82 and at 75 and 83, so 84 entries hold 82 distinct names.
    std::set<std::string_view> distinct(util::randomNames.begin(), util::randomNames.end());
    EXPECT_EQ(distinct.size(), 82u);
}

TEST(RandomNames, DrawIsEntryOfOneIntegerDraw) {
    eng::Engine engine;
    eng::Random::Seed(5);
    std::vector<int> draws;
    // The upper bound is excluded, so the draws cover the indices 0 to 83. The draws are stored
    // first because the second seeding restarts the same sequence for the helper.
    for (int i = 0; i < 50; ++i) draws.push_back(eng::Random::Range(0, 84));
    eng::Random::Seed(5);
    for (int r : draws) EXPECT_EQ(util::GenerateRandomName(), util::randomNames[static_cast<std::size_t>(r)]);
}

TEST(RandomNames, DoubledNamesComeUpTwiceAsOften) {
    eng::Engine engine;
    eng::Random::Seed(99);
    std::map<std::string, int> counts;
    // Gives 33600 draws, about 400 for each table entry, so a name that stands twice should come
    // up about 800 times. The fixed seed makes the counts repeatable.
    const int draws = 84 * 400;
    for (int i = 0; i < draws; ++i) ++counts[util::GenerateRandomName()];
    // Must come before the lookups below, since indexing the map adds a missing name and would
    // change its size.
    EXPECT_EQ(counts.size(), 82u);
    const double single = 400.0;
    EXPECT_NEAR(counts["Micanvil"] / single, 2.0, 0.35);
    EXPECT_NEAR(counts["Shgiters"] / single, 2.0, 0.35);
    EXPECT_NEAR(counts["Aurance"] / single, 1.0, 0.25);
}

TEST(NamesData, ParsesTheShapeAndRejectsOthers) {
    util::NamesDataWrapper w;
    ASSERT_TRUE(util::ParseNamesData(R"({"Names": ["A", "B"]})", w));
    EXPECT_EQ(w.Names, (std::vector<std::string>{"A", "B"}));
    // The capture starts after the successful parse, so the three lines counted belong to the
    // three rejected texts: broken JSON, numbers in place of strings, and a key in the wrong case.
    ba_test::LogCapture errors;
    EXPECT_FALSE(util::ParseNamesData("{not json", w));
    EXPECT_FALSE(util::ParseNamesData(R"({"Names": [1, 2]})", w));
    EXPECT_FALSE(util::ParseNamesData(R"({"names": []})", w));
    EXPECT_EQ(errors.lines.size(), 3u);
}

TEST(RandomNumberArray, DistinctValuesInAcceptanceOrder) {
    eng::Engine engine;
    eng::Random::Seed(21);
    // Asking for ten values out of ten leaves no choice of values, only of order, so the sorted
    // result must be exactly 0 to 9.
    const std::vector<int> v = util::GenerateRandomNumberArray(10, 10);
    ASSERT_EQ(v.size(), 10u);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Same draws replayed: duplicates skipped, order kept.
    eng::Random::Seed(21);
    std::vector<int> replay;
    while (replay.size() < 10) {
        int a = eng::Random::Range(0, 10);
        if (std::find(replay.begin(), replay.end(), a) == replay.end()) replay.push_back(a);
    }
    EXPECT_EQ(v, replay);
}

TEST(RandomNumberArray, NeverHoldsAnIgnoredValue) {
    eng::Engine engine;
    eng::Random::Seed(4);
    // Five of the ten values are ignored, so the five odd ones are the only possible answer.
    const int ignore[] = {0, 2, 4, 6, 8};
    const std::vector<int> v = util::GenerateRandomNumberArray(5, 10, ignore);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 3, 5, 7, 9}));
}

TEST(RandomNumberArray, QuantityZeroMakesNoDraw) {
    eng::Engine engine;
    eng::Random::Seed(8);
    // Notes the first value this seed yields. After seeding again, the calls with 0 and -3 must
    // leave the generator untouched, so the last draw has to give the same value.
    const int first = eng::Random::Range(0, 1000);
    eng::Random::Seed(8);
    EXPECT_TRUE(util::GenerateRandomNumberArray(0, 10).empty());
    EXPECT_TRUE(util::GenerateRandomNumberArray(-3, 10).empty());
    EXPECT_EQ(eng::Random::Range(0, 1000), first);
}

// A helper that draws until it has enough distinct values could never finish these requests, so
// they must be refused up front with an empty result and one logged line.
TEST(RandomNumberArray, AskingForMoreThanExistsFailsAtOnce) {
    eng::Engine engine;
    struct Case {
        int quantity, maxRange;
        std::vector<int> ignore;
    };
    // In the last two cases five of the values 0 to 9 are ignored, which leaves five for a request
    // of six. The second 1 and the outsiders 99 and -1 must not lower that number further.
    const Case cases[] = {
        {11, 10, {}},
        {1, 0, {}},
        {1, -4, {}},
        {6, 10, {1, 2, 3, 4, 5}},
        {6, 10, {1, 1, 2, 3, 4, 5, 99, -1}},  // repeats and outsiders do not count
    };
    for (const Case& c : cases) {
        ba_test::LogCapture errors;
        EXPECT_TRUE(util::GenerateRandomNumberArray(c.quantity, c.maxRange, c.ignore).empty());
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("distinct"), std::string::npos) << errors.lines[0];
    }
    // Only the value 1 is really excluded here, so nine remain and a request for nine must still
    // succeed.
    const int ignore[] = {1, 1, 99};
    EXPECT_EQ(util::GenerateRandomNumberArray(9, 10, ignore).size(), 9u) << "exactly all admissible values";
}

TEST(Geometry, MapDistanceAndRotation) {
    EXPECT_FLOAT_EQ(util::Map(5, 0, 10, 0, 100), 50);
    // 20 is twice the source width of 10, so it lands at twice the target width of 1.
    EXPECT_FLOAT_EQ(util::Map(20, 0, 10, 0, 1), 2) << "not clamped";
    EXPECT_FALSE(std::isfinite(util::Map(1, 3, 3, 0, 1))) << "division by zero";
    // The two last points span the x axis, and the point at height 5 is 5 away from it.
    EXPECT_FLOAT_EQ(util::DistanceFromPointToPlane({0, 5}, {-1, 0}, {1, 0}), 5);
    EXPECT_FLOAT_EQ(util::DistanceFromPointToPlane({3, 3}, {0, 0}, {1, 1}), 0);
    const eng::Vec2 r = util::RotateVector({1, 0}, 90);
    // Compared with a tolerance because the cosine of 90 degrees, worked out from a rounded pi, is
    // not exactly zero.
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
}

}  // namespace

namespace {

TEST(NamesData, JsonNameComesFromTheResource) {
    eng::Engine engine;
    eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
    util::NamesDataWrapper w;
    // Loads the same resource the helper is expected to use, so the draw range follows the list's
    // real size and the test survives edits to the list.
    ASSERT_TRUE(util::ParseNamesData(eng::Resources::LoadText("RandomNames").value, w));
    ASSERT_FALSE(w.Names.empty());
    eng::Random::Seed(13);
    const int r = eng::Random::Range(0, static_cast<int>(w.Names.size()));
    eng::Random::Seed(13);
    EXPECT_EQ(util::GenerateRandomNameJson(), w.Names[static_cast<std::size_t>(r)]);

    // Points the resource root at a folder without the names. The call must then give an empty
    // string and log something, so a list kept from the first call would fail here.
    const ba_test::ScratchFolder empty("ba_tools_no_assets");
    eng::Resources::SetRoot(empty.path);
    ba_test::LogCapture errors;
    EXPECT_EQ(util::GenerateRandomNameJson(), "");
    EXPECT_FALSE(errors.lines.empty());
}

}  // namespace
