/*
 * Runs the simulation command inside the test process and checks what its caller relies on: the
 * exit code, the text on both streams and the files it leaves. The tests go through the fixture's
 * Run, which captures the streams, and keep their files in a scratch folder. They cover repeatable
 * seeds, the control modes, the report formats and the failures that must end in exit 1.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/file_write.h"
#include "platform/headless/sim.h"
#include "tests/common/file_write_fault.h"
#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

class SimTest : public ::testing::Test {
protected:
    ba_test::ScratchFolder folder_{"ba-sim"};
    // Bound to a member of folder_, which therefore has to be declared first.
    const std::filesystem::path& dir = folder_.path;
    // Returns the command's exit code; out and err may be null when a test has no use for the
    // text.
    int Run(const SimOptions& options, std::string* out = nullptr, std::string* err = nullptr) {
        std::ostringstream o, e;
        int code = RunSimCommand(options, o, e);
        if (out) *out = o.str();
        if (err) *err = e.str();
        return code;
    }
};

TEST_F(SimTest, TheSameSeedGivesTheSameMatches) {
    std::string out1, out2;
    ASSERT_EQ(Run({.seed = 3, .matches = 2, .jsonFile = (dir / "a.json").string()}, &out1), 0);
    ASSERT_EQ(Run({.seed = 3, .matches = 2, .jsonFile = (dir / "b.json").string()}, &out2), 0);
    EXPECT_EQ(out1, out2);
    const auto a = nlohmann::json::parse(ba_test::ReadText(dir / "a.json"));
    const auto b = nlohmann::json::parse(ba_test::ReadText(dir / "b.json"));
    // Compared as text, so a difference in any reported number of a match shows. The printed lines
    // above must be equal too, although the two runs write to different report paths.
    EXPECT_EQ(a["matches"].dump(), b["matches"].dump());
    ASSERT_EQ(a["matches"].size(), 2u);
    for (const auto& m : a["matches"]) {
        EXPECT_TRUE(m["winner"] == "allies" || m["winner"] == "enemies") << m.dump();
        EXPECT_GT(m["duration"].get<double>(), 10.0);
    }
    EXPECT_EQ(a["summary"]["matches"], 2);
}

// The bot drags with either Controls mode; a seed fixes a Follow match as it
// does a Glide one.
TEST_F(SimTest, TheBotPlaysFollowRepeatably) {
    // Each of the three runs gets its own data folder, so nothing that one saves there can change
    // the start of the next.
    const std::string data = (dir / "data").string();
    std::string a, b;
    ASSERT_EQ(Run({.seed = 9, .rank = 3, .control = ControlMode::Follow, .dataDir = data}, &a), 0);
    ASSERT_EQ(Run({.seed = 9, .rank = 3, .control = ControlMode::Follow, .dataDir = (dir / "data2").string()}, &b), 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("winner allies"), std::string::npos) << a;
    std::string glide;
    ASSERT_EQ(Run({.seed = 9, .rank = 3, .control = ControlMode::Glide, .dataDir = (dir / "data3").string()}, &glide),
              0);
    EXPECT_NE(glide, a) << "the mode changes how the match goes";
}

TEST_F(SimTest, TheBotTapsTheNukeButtonOnceRanked) {
    ASSERT_EQ(Run({.seed = 2, .rank = 2, .jsonFile = (dir / "r.json").string()}), 0);
    const auto r = nlohmann::json::parse(ba_test::ReadText(dir / "r.json"));
    EXPECT_GT(r["matches"][0]["nukes"]["allies"].get<int>(), 0);
    EXPECT_GT(r["matches"][0]["nukes"]["enemies"].get<int>(), 0);
}

TEST_F(SimTest, AReportOnStandardOutputMovesTheMatchLinesToTheErrorStream) {
    std::string out, err;
    ASSERT_EQ(Run({.seed = 4, .jsonFile = "-", .csvFile = (dir / "m.csv").string()}, &out, &err), 0) << err;
    const auto report = nlohmann::json::parse(out);  // nothing but the JSON
    ASSERT_EQ(report["matches"].size(), 1u);
    EXPECT_NE(err.find("match 1: winner " + report["matches"][0]["winner"].get<std::string>()), std::string::npos)
        << err;
    EXPECT_NE(err.find("summary: 1 matches"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists("-"));
    const std::string csv = ba_test::ReadText(dir / "m.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "match,winner,duration,spawned_allies,spawned_enemies,lost_allies,lost_enemies,nukes_allies,"
              "nukes_enemies,rank_after,xp_after");
    // Both searches must give the index of the first line break, which puts the row of match 1
    // directly below the header. A missing row gives npos and fails.
    EXPECT_EQ(csv.find("\n1," + report["matches"][0]["winner"].get<std::string>() + ","), csv.find('\n')) << csv;
}

TEST_F(SimTest, AnUnwritableReportFailsBeforeTheFirstMatch) {
    const std::string data = (dir / "d").string();
    // The folder "no" is not there, so the JSON report cannot be opened in the first round, nor
    // the CSV report in the second.
    for (const SimOptions& o : {SimOptions{.jsonFile = (dir / "no" / "r.json").string(), .dataDir = data},
                                SimOptions{.csvFile = (dir / "no" / "r.csv").string(), .dataDir = data}}) {
        std::string out, err;
        EXPECT_EQ(Run(o, &out, &err), 1);
        EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
        EXPECT_EQ(out, "");
        EXPECT_FALSE(std::filesystem::exists(dir / "d" / "save.dat")) << "no match was played";
    }
}

TEST_F(SimTest, AMatchThatRunsTooLongIsCalledOffAndFails) {
    std::string out, err;
    // The limit of 20 seconds ends the match without a winner. Its result line is still printed,
    // and the exit code alone tells the caller that the run failed.
    EXPECT_EQ(Run({.seed = 1, .player = PlayerPolicy::Idle, .maxSeconds = 20}, &out, &err), 1);
    EXPECT_NE(out.find("winner none"), std::string::npos) << out;
}

// A sim is a tool: a folder that another game or sim is using ends it at
// once with exit 1; writes that failed (the profile, the report) fail it too,
// after its results are printed.
TEST_F(SimTest, AFolderInUseAndFailedWritesFailTheRun) {
    const auto held = dir / "held";
    {
        ba_test::ForeignLock game(held);
        // Without the lock the run below would find a free folder and play, so the test stops here
        // if it was not taken.
        ASSERT_TRUE(game.held());
        std::string out, err;
        EXPECT_EQ(Run({.dataDir = held.string()}, &out, &err), 1);
        EXPECT_NE(err.find("another Buff Arena"), std::string::npos) << err;
        EXPECT_TRUE(out.empty()) << out;
    }
    const auto profile = dir / "profile";
    std::string out, err;
    ba::test::SetFileWriteFault(ba::test::FileWriteFault::PartialWrite);  // a disk with no room left
    const int code = Run({.seed = 2, .jsonFile = (dir / "r.json").string(), .dataDir = profile.string()}, &out, &err);
    // The fault stays on until it is set back, so that is done before the checks; otherwise later
    // writes could fail as well.
    ba::test::SetFileWriteFault(ba::test::FileWriteFault::None);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("match 1: winner"), std::string::npos) << out;
    EXPECT_NE(err.find("cannot write " + (dir / "r.json").string()), std::string::npos) << err;
    EXPECT_NE(err.find("write(s) to the data folder failed"), std::string::npos) << err;
    // A failed write must leave neither a partial report nor, as the loop below checks for the
    // profile, a temporary file.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.json"));
    for (const auto& name : ba_test::Names(profile)) EXPECT_FALSE(eng::IsTemporaryFileName(name)) << name;
}

}  // namespace
}  // namespace ba::test
