/*
 * Records short seeded matches, plays the recordings back and expects the outcome that was first
 * reported. Check runs the replay command and hands back its exit code and both streams, Replays
 * finds the recorded files, and Resealed gives altered bytes a valid check word so that the damage
 * reaches the code behind it. The damage tests start from a good recording or from one built in
 * memory. The last test plays back the files that the balance command keeps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/balance_command.h"
#include "platform/headless/replay_command.h"
#include "platform/headless/sim.h"
#include "platform/replay/replay_file.h"
#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

namespace fs = std::filesystem;

struct Checked {
    // 0 for a match played as recorded, 1 for a readable replay with other tuning data or another
    // outcome, 2 for a file that cannot be read as a replay.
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
    // The order of directory_iterator is unspecified, while callers pair files[i] with results[i].
    // The sort goes by text, so it follows the match numbers only up to 9: sim-9-10 would come
    // before sim-9-2.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Bytes(const fs::path& file) { return ba_test::ReadText(file); }
void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The check word of a replay's bytes, as the writer makes it.
std::string Resealed(std::string bytes) {
    // The last four bytes are the old check word and must not be hashed. The input needs at least
    // four bytes, or the unsigned size would wrap.
    bytes.resize(bytes.size() - 4);
    // 32-bit FNV-1a over what is left. The loop reads unsigned char, since a signed byte above
    // 0x7f would be sign-extended and change the upper bits of h.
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
    // One space after the JSON leaves its values as they were, so the refusal below shows that the
    // tuning data is compared by its bytes and not by its meaning.
    std::ofstream(tuning / "RandomNames.json", std::ios::app) << " ";
    const Checked other = Check(files[0], tuning.string());
    EXPECT_EQ(other.code, 1);
    EXPECT_NE(other.err.find("recorded with other tuning data"), std::string::npos) << other.err;

    // A flipped byte of the input: the file says it is damaged; with its
    // check word mended, it is refused or the match plays out otherwise.
    const std::string bytes = Bytes(files[0]);
    ReplayFile r;
    ASSERT_TRUE(ReadReplay(files[0].string(), r, &error));
    const fs::path damaged = folder.path / "damaged.bin";
    // A byte in the middle of the touches (after the header, before the check word).
    const std::size_t headerEnd =
        9 + (static_cast<unsigned char>(bytes[5]) | static_cast<unsigned char>(bytes[6]) << 8);
    // Bytes 5 and 6 give a length, low byte first, counted from byte 9. With 0x2c and 0x01 that is
    // 300, so headerEnd is 309; in a file of 1000 bytes the touches end at 996, and at is 309 +
    // 687 / 2 = 652.
    const std::size_t at = headerEnd + (bytes.size() - 4 - headerEnd) / 2;
    std::string flipped = bytes;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x04);
    Put(damaged, flipped);
    const Checked broken = Check(damaged);
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.err.find("damaged"), std::string::npos) << broken.err;
    Put(damaged, Resealed(flipped));
    const Checked resealed = Check(damaged);
    EXPECT_NE(resealed.code, 0) << resealed.out;
    // A second of drags in the middle a fifth of the screen further right,
    // written as the game writes it: the match plays out otherwise.
    for (std::size_t i = r.touches.size() / 2; i < r.touches.size() / 2 + 30; ++i) {
        // The recording must hold at least 59 touches for these thirty indexes to exist: with 59
        // they run from 29 to 58.
        r.touches[i].touch.position.x += 200.0f;
        r.touches[i].touch.deltaPosition.x += 200.0f;
    }
    ASSERT_TRUE(WriteReplay(damaged.string(), r, &error)) << error;
    const Checked changed = Check(damaged);
    EXPECT_EQ(changed.code, 1) << changed.out;
    EXPECT_NE(changed.err.find("came out otherwise"), std::string::npos) << changed.err;
    // A file of the first format (19 bytes a touch) is named as such.
    std::string older = bytes;
    // Only the version byte changes and the check word is made anew, so the refusal has to come
    // from the version and not from damage.
    older[4] = 1;
    Put(damaged, Resealed(older));
    const Checked old = Check(damaged);
    EXPECT_EQ(old.code, 2);
    EXPECT_NE(old.err.find("format version 1"), std::string::npos) << old.err;
    Put(damaged, "BARP");
    EXPECT_EQ(Check(damaged).code, 2);
}

// Every damage a file can take, resealed so that it gets past the check
// word: each is read or refused with a reason, never a crash or a throw.
TEST(Replay, DamagedFilesAreRefusedWithAReason) {
    ReplayFile r;
    r.seed = 5;
    for (std::uint32_t f = 0; f < 400; ++f) {
        RecordedTouch t;
        t.frame = f;
        t.touch.phase =
            f == 0 ? eng::TouchPhase::Began : (f % 50 == 0 ? eng::TouchPhase::Stationary : eng::TouchPhase::Moved);
        t.touch.position = {500.0f + static_cast<float>(f) * 1.37f, 900.0f - static_cast<float>(f % 17)};
        // The movement never equals the change in position: y falls by 1 or jumps up by 16 while
        // the movement says 0.5. The touches therefore cannot be stored as positions alone.
        t.touch.deltaPosition = f == 0 ? eng::Vec2{} : eng::Vec2{1.37f, 0.5f};
        r.touches.push_back(t);
    }
    const std::string bytes = ReplayBytes(r);
    ReplayFile back;
    std::string error;
    ASSERT_TRUE(ParseReplay(bytes, back, error)) << error;
    ASSERT_EQ(back.touches.size(), r.touches.size());
    int refused = 0;
    for (std::size_t at = 5; at + 4 < bytes.size(); ++at)
        for (const std::uint8_t mask : {0x01, 0x80, 0xff}) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            ReplayFile read;
            std::string why;
            // Some changes still give a readable replay, so success is allowed here; what fails
            // the test is a refusal without a reason.
            if (!ParseReplay(Resealed(damaged), read, why)) {
                ++refused;
                EXPECT_FALSE(why.empty()) << "byte " << at;
            }
        }
    EXPECT_GT(refused, 0);
    for (std::size_t length = 0; length < bytes.size(); length += 7) {
        ReplayFile read;
        std::string why;
        EXPECT_FALSE(ParseReplay(bytes.substr(0, length), read, why)) << length;
        EXPECT_FALSE(why.empty()) << length;
    }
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
    // Two ranks by two policies make four cells of two matches each. Only the two cells listed
    // here keep their replays, which gives the four files expected below.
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
