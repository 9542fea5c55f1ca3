/*
 * Fills a scratch folder with replay files and near misses, then checks the listing and the
 * trimming against each other. The listing is read before and after KeepNewestReplays, so the test
 * shows both the order and which files survive. Everything that is not a finished replay file must
 * be absent from the list and still be there after trimming.
 */
#include "platform/boot/player_replays.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

namespace fs = std::filesystem;

TEST(PlayerReplays, OnlyTheNewestAreKeptAndNothingElseOfTheFolderIsTouched) {
    ba_test::ScratchFolder folder("ba-player-replays");
    fs::create_directories(folder.path);
    // The dates are deliberately out of order, so neither the order of creation nor its reverse
    // gives the expected list.
    const char* names[] = {
        "match-20270101-100000000-5-1.replay",
        "match-20270102-090000000-3-1.replay",
        "match-20261231-235959999-9-1.replay",
        "match-20270102-090000001-3-1.replay",
        "notes.txt",
        "sim-3-1.replay",
        "match-.replay",
        "match-20270103-000000000-1-1.replay.tmp",
    };
    for (const char* n : names) std::ofstream(folder.path / n) << n;
    // It bears the latest date of all, so if folders were listed it would come first and take one
    // of the two kept places.
    fs::create_directories(folder.path / "match-20270109-000000000-1-1.replay");  // a folder, not a replay

    const std::vector<fs::path> all = PlayerReplays(folder.path);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.front().filename(), "match-20270102-090000001-3-1.replay") << "newest first";
    EXPECT_EQ(all.back().filename(), "match-20261231-235959999-9-1.replay");

    std::string error;
    // Of the four, the two of 20270102 stay, while those of 20270101 and 20261231 go.
    ASSERT_TRUE(KeepNewestReplays(folder.path, 2, error)) << error;
    const std::vector<fs::path> kept = PlayerReplays(folder.path);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].filename(), "match-20270102-090000001-3-1.replay");
    EXPECT_EQ(kept[1].filename(), "match-20270102-090000000-3-1.replay");
    for (const char* other :
         {"notes.txt", "sim-3-1.replay", "match-.replay", "match-20270103-000000000-1-1.replay.tmp"})
        EXPECT_TRUE(fs::exists(folder.path / other)) << other;
    EXPECT_TRUE(fs::is_directory(folder.path / "match-20270109-000000000-1-1.replay"));

    // A name made now sorts after every one made before it.
    EXPECT_GT(PlayerReplayName(3) + "-1.replay", kept[0].filename().string());
    EXPECT_TRUE(PlayerReplays(folder.path / "none").empty()) << "no folder, no replays";
}

}  // namespace
}  // namespace ba::test
