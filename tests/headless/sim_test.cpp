#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/io/file_write.h"
#include "platform/headless/sim.h"
#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

class SimTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                (std::string("ba-sim-") + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    int Run(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
        std::ostringstream o, e;
        int code = RunSimCommand(args, o, e);
        if (out) *out = o.str();
        if (err) *err = e.str();
        return code;
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(SimTest, TheSameSeedGivesTheSameMatches) {
    std::string out1, out2;
    ASSERT_EQ(Run({"--seed", "3", "--matches", "2", "--json", (dir / "a.json").string()}, &out1), 0);
    ASSERT_EQ(Run({"--seed", "3", "--matches", "2", "--json", (dir / "b.json").string()}, &out2), 0);
    EXPECT_EQ(out1, out2);
    const auto a = nlohmann::json::parse(Read(dir / "a.json"));
    const auto b = nlohmann::json::parse(Read(dir / "b.json"));
    EXPECT_EQ(a["matches"].dump(), b["matches"].dump());
    ASSERT_EQ(a["matches"].size(), 2u);
    for (const auto& m : a["matches"]) {
        EXPECT_TRUE(m["winner"] == "allies" || m["winner"] == "enemies") << m.dump();
        EXPECT_GT(m["duration"].get<double>(), 10.0);
    }
    EXPECT_EQ(a["summary"]["matches"], 2);
}

TEST_F(SimTest, TheBotTapsTheNukeButtonOnceRanked) {
    ASSERT_EQ(Run({"--seed", "2", "--rank", "2", "--json", (dir / "r.json").string()}), 0);
    const auto r = nlohmann::json::parse(Read(dir / "r.json"));
    EXPECT_GT(r["matches"][0]["nukes"]["allies"].get<int>(), 0);
    EXPECT_GT(r["matches"][0]["nukes"]["enemies"].get<int>(), 0);
}

TEST_F(SimTest, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--matches", "0"}, {"--matches"}, {"--seed", "x"}, {"--player", "robot"}, {"--max-seconds", "-1"}, {"--what"}};
    for (const auto& args : bad) {
        std::string err;
        EXPECT_EQ(Run(args, nullptr, &err), 2) << args[0];
        EXPECT_NE(err.find("usage:"), std::string::npos);
    }
    std::string out;
    EXPECT_EQ(Run({"--help"}, &out), 0);
    EXPECT_NE(out.find("--matches"), std::string::npos);
}

TEST_F(SimTest, AMatchThatRunsTooLongIsCalledOffAndFails) {
    std::string out, err;
    EXPECT_EQ(Run({"--seed", "1", "--max-seconds", "20", "--player", "idle"}, &out, &err), 1);
    EXPECT_NE(out.find("winner none"), std::string::npos) << out;
}

// A sim is a tool: a folder that another game or sim is using ends it at
// once with exit 1; writes that failed (the profile, the report) fail it too,
// after its results are printed.
TEST_F(SimTest, AFolderInUseAndFailedWritesFailTheRun) {
    const auto held = dir / "held";
    {
        ba_test::ForeignLock game(held);
        ASSERT_TRUE(game.held());
        std::string out, err;
        EXPECT_EQ(Run({"--data-dir", held.string()}, &out, &err), 1);
        EXPECT_NE(err.find("another Buff Arena"), std::string::npos) << err;
        EXPECT_TRUE(out.empty()) << out;
    }
    const auto profile = dir / "profile";
    std::string out, err;
    eng::SetFileWriteFault(eng::FileWriteFault::PartialWrite);  // a disk with no room left
    const int code = Run({"--seed", "2", "--data-dir", profile.string(), "--json", (dir / "r.json").string()}, &out, &err);
    eng::SetFileWriteFault(eng::FileWriteFault::None);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("match 1: winner"), std::string::npos) << out;
    EXPECT_NE(err.find("cannot write the report"), std::string::npos) << err;
    EXPECT_NE(err.find("write(s) to the data folder failed"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir / "r.json"));
    for (const auto& name : ba_test::Names(profile)) EXPECT_FALSE(eng::IsTemporaryFileName(name)) << name;
}

}  // namespace
}  // namespace ba::test
