#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/balance_command.h"
#include "platform/headless/replay_command.h"
#include "platform/headless/replay_file.h"
#include "platform/headless/sim.h"
#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

namespace fs = std::filesystem;

struct Checked {
    int code;
    std::string out, err;
};

Checked Check(const fs::path& file, const std::string& assets = "") {
    std::ostringstream out, err;
    const int code = RunReplayCheck({file.string(), assets}, out, err);
    return {code, out.str(), err.str()};
}

std::vector<fs::path> Replays(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".replay") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Bytes(const fs::path& file) { return ba_test::ReadText(file); }
void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The check word of a replay's bytes, as the writer makes it.
std::string Resealed(std::string bytes) {
    bytes.resize(bytes.size() - 4);
    std::uint32_t h = 2166136261u;
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((h >> (8 * i)) & 0xff));
    return bytes;
}

TEST(Replay, EveryMatchOfASimRunPlaysAgainAsRecordedAndAChangedTuningOrInputDoesNot) {
    ba_test::ScratchFolder folder("ba-replay");
    SimOptions o;
    o.seed = 9;
    o.matches = 2;
    o.replaysDir = folder.path.string();
    std::vector<MatchResult> results;
    std::string error;
    ASSERT_TRUE(RunSimulation(o, results, error)) << error;
    const std::vector<fs::path> files = Replays(folder.path);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "sim-9-1.replay");
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].filename().string());
        const Checked c = Check(files[i]);
        EXPECT_EQ(c.code, 0) << c.err;
        EXPECT_NE(c.out.find("played as recorded: winner " + results[i].winner), std::string::npos) << c.out;
        ReplayFile r;
        ASSERT_TRUE(ReadReplay(files[i].string(), r, &error)) << error;
        EXPECT_EQ(r.digest, results[i].digest);
        EXPECT_EQ(r.frames, results[i].frames);
        EXPECT_FALSE(r.touches.empty()) << "the bot's drags and taps";
    }

    // Other tuning data: the replay is not of it.
    const fs::path tuning = folder.path / "tuning";
    fs::copy(fs::path(BA_SOURCE_DIR) / "assets", tuning, fs::copy_options::recursive);
    std::ofstream(tuning / "RandomNames.json", std::ios::app) << " ";
    const Checked other = Check(files[0], tuning.string());
    EXPECT_EQ(other.code, 1);
    EXPECT_NE(other.err.find("recorded with other tuning data"), std::string::npos) << other.err;

    // A flipped byte of the input: the file says it is damaged; with its
    // check word mended, the match plays out otherwise.
    const std::string bytes = Bytes(files[0]);
    ReplayFile r;
    ASSERT_TRUE(ReadReplay(files[0].string(), r, &error));
    // A touch's x in the middle of the match: its float's highest byte.
    const std::size_t touches = r.touches.size();
    const std::size_t at = bytes.size() - 4 - (touches / 2) * 19 - 13;
    std::string flipped = bytes;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x04);
    const fs::path damaged = folder.path / "damaged.bin";
    Put(damaged, flipped);
    const Checked broken = Check(damaged);
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.err.find("damaged"), std::string::npos) << broken.err;
    Put(damaged, Resealed(flipped));
    const Checked changed = Check(damaged);
    EXPECT_EQ(changed.code, 1) << changed.out;
    EXPECT_NE(changed.err.find("came out otherwise"), std::string::npos) << changed.err;
    Put(damaged, "BARP");
    EXPECT_EQ(Check(damaged).code, 2);
}

TEST(Replay, TheLabKeepsTheReplaysOfTheCellsAskedForAndEachPlaysAgain) {
    ba_test::ScratchFolder folder("ba-lab-replay");
    BalanceOptions o;
    o.rankMin = 1;
    o.rankMax = 2;
    o.policies = {PlayerPolicy::Bot, PlayerPolicy::NukeOnly};
    o.matches = 2;
    o.jobs = 4;
    o.replaysDir = folder.path.string();
    o.replayCells = {{2, PlayerPolicy::NukeOnly}, {1, PlayerPolicy::Bot}};
    std::ostringstream out, err;
    ASSERT_EQ(RunBalanceCommand(o, out, err, nullptr), 0) << err.str();
    const std::vector<fs::path> files = Replays(folder.path);
    ASSERT_EQ(files.size(), 4u) << "two cells of two matches";
    EXPECT_EQ(files[0].filename(), "cell-A-1-bot-0-1.replay");
    EXPECT_EQ(files[3].filename(), "cell-A-2-nuke-only-1-1.replay");
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        const Checked c = Check(f);
        EXPECT_EQ(c.code, 0) << c.err;
    }
}

}  // namespace
}  // namespace ba::test
