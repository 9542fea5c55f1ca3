/*
 * Checks how the player's profile sits on top of the save store. A getter reads its key on first
 * use, stores a default if the key is missing, and answers from its cache afterwards. Setters
 * write through, except for values that live in memory only and for experience that reaches the
 * requirement. A new PlayerStats starts with an empty cache, which the tests use to see what was
 * really stored.
 */
#include "src/profile/player_stats.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "src/saver/save_manager.h"
#include "tests/progression/progression_fixture.h"

namespace {

using ba::PlayerStats;
using ba::SaveManager;
using ProfileTest = ba_test::ProgressionTest;

TEST_F(ProfileTest, FreshInstallReadsAndStoresTheDefaults) {
    PlayerStats stats;
    // Constructing the profile stores nothing; the reads below create the keys.
    EXPECT_FALSE(SaveManager::HasKey("CurrentRank"));
    EXPECT_EQ(stats.CurrentRank(), 0);
    EXPECT_EQ(stats.GamesWon(), 0);
    EXPECT_EQ(stats.GamesPlayed(), 0);
    EXPECT_EQ(stats.XP(), 0.0f);
    for (const char* key : {"CurrentRank", "GamesWon", "GamesPlayed", "PlayerXP"})
        EXPECT_TRUE(SaveManager::HasKey(key)) << key;
    EXPECT_EQ(SaveManager::LoadInt("CurrentRank"), 0);
    EXPECT_EQ(SaveManager::LoadFloat("PlayerXP"), 0.0f);

    const std::string name = stats.PlayerName();
    EXPECT_TRUE(std::regex_match(name, std::regex("AnonPlayer#[0-9]{4}"))) << name;
    EXPECT_NE(name, "AnonPlayer#9999");
    // The generated name is saved at once, so the player keeps it in later runs.
    EXPECT_EQ(SaveManager::LoadString("Username"), name);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors_.empty()) << "a missing key is not an error: " << errors_.front();
}

TEST_F(ProfileTest, InMemoryValuesStartAtZeroAndAreNeverStored) {
    PlayerStats stats;
    EXPECT_EQ(stats.OldRank(), 0);
    EXPECT_EQ(stats.OldXP(), 0.0f);
    EXPECT_EQ(stats.OldBaseLevel(), 0.0f);
    EXPECT_EQ(stats.XPForNextLevel(), 0.0f);
    stats.SetOldRank(3);
    stats.SetXPForNextLevel(40);
    // Neither the reads nor the two setters created an entry in the store.
    EXPECT_EQ(SaveManager::SaveData().EntryCount(), 0u);
}

TEST_F(ProfileTest, SecondReadUsesTheCacheNotTheStore) {
    PlayerStats stats;
    SaveManager::Save("CurrentRank", std::int32_t{2});
    SaveManager::Save("Username", "Ada");
    EXPECT_EQ(stats.CurrentRank(), 2);
    EXPECT_EQ(stats.PlayerName(), "Ada");
    // Changes the store behind the profile's back; the values cached by the first read must win.
    SaveManager::Save("CurrentRank", std::int32_t{4});
    SaveManager::Save("Username", "Grace");
    EXPECT_EQ(stats.CurrentRank(), 2);
    EXPECT_EQ(stats.PlayerName(), "Ada");
}

TEST_F(ProfileTest, SetValuesSurviveARestartOfTheProcess) {
    {
        PlayerStats stats;
        stats.SetCurrentRank(3);
        stats.SetPlayerName("Zoe");
        stats.SetGamesWon(7);
        stats.SetGamesPlayed(11);
        // Has to come before SetXP: experience is stored only while below the requirement, which
        // starts at 0. Here 42.5 is below 100 and survives; in the opposite order 0 would be
        // stored.
        stats.SetXPForNextLevel(100);
        stats.SetXP(42.5f);
    }
    SimulateRestart();
    PlayerStats next;
    EXPECT_EQ(next.CurrentRank(), 3);
    EXPECT_EQ(next.PlayerName(), "Zoe");
    EXPECT_EQ(next.GamesWon(), 7);
    EXPECT_EQ(next.GamesPlayed(), 11);
    EXPECT_EQ(next.XP(), 42.5f);
}

TEST_F(ProfileTest, ExperienceIsStoredOnlyBelowTheRequirement) {
    struct Case {
        float requirement, value, stored;
    };
    // The limit is strict: with a requirement of 150, 149 is stored as it is, while 150 and 300
    // store 0. With a requirement of 0 no positive amount is stored.
    for (const Case& c : {Case{150, 150, 0}, Case{150, 149, 149}, Case{150, 300, 0}, Case{0, 5, 0}}) {
        PlayerStats stats;
        stats.SetXPForNextLevel(c.requirement);
        stats.SetXP(c.value);
        EXPECT_EQ(stats.XP(), c.value) << "the profile keeps the full amount";
        EXPECT_EQ(SaveManager::LoadFloat("PlayerXP"), c.stored) << c.requirement << " / " << c.value;
        EXPECT_EQ(PlayerStats().XP(), c.stored) << "the next profile reads the stored value";
    }
}

TEST_F(ProfileTest, AStoredEmptyNameIsReadAgainEachTime) {
    SaveManager::Save("Username", "");
    PlayerStats stats;
    // An empty name does not count as cached, so the next call goes back to the store and finds
    // the new one.
    EXPECT_EQ(stats.PlayerName(), "");
    SaveManager::Save("Username", "Lin");
    EXPECT_EQ(stats.PlayerName(), "Lin");
}

TEST_F(ProfileTest, StoredRanksOutsideTheEnumerationAreUsedUnchanged) {
    SaveManager::Save("CurrentRank", std::int32_t{9});
    // No clamping on load, so callers can meet ranks that have no name.
    EXPECT_EQ(PlayerStats().CurrentRank(), 9);
}

TEST(RankNames, UpperCaseNamesAndNumbersOutsideTheEnumeration) {
    // Ranks 0 to 5 have names; a number on either side of that range comes back as its digits.
    const std::pair<int, const char*> cases[] = {{0, "UNRANKED"}, {1, "BRONZE"},  {2, "SILVER"}, {3, "GOLD"},
                                                 {4, "PLATINUM"}, {5, "DIAMOND"}, {6, "6"},      {-1, "-1"}};
    for (const auto& [rank, text] : cases) EXPECT_EQ(ba::RankDisplayName(rank), text);
}

TEST(AIStatsValue, IsACopiedRecord) {
    ba::AIStats a("Bot", 4);
    ba::AIStats b = a;
    b.name = "Other";
    EXPECT_EQ(a.name, "Bot");
    EXPECT_EQ(b.rank, 4);
}

}  // namespace
