#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/io/data_folder_access.h"
#include "engine/io/player_prefs.h"

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    eng::Engine engine;  // the data folder and the open handle are the engine's
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("ba-prefs-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        eng::DataFolder::Set(dir_);
    }
    void TearDown() override {
        eng::PlayerPrefs::Close();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(PlayerPrefsTest, TypedValuesPersistInTheDataFolder) {
    eng::PlayerPrefs::SetInt("Money", 42);
    eng::PlayerPrefs::SetFloat("Volume", 0.5f);
    eng::PlayerPrefs::SetString("Name", "Zo\xC3\xAB");
    eng::PlayerPrefs::Save();
    // Without this the reads below could be answered through the handle that made the writes; now
    // the file has to be opened again.
    eng::PlayerPrefs::Close();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.sqlite"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Money"), 42);
    // 0.5 has an exact binary form, so plain equality is fair after the round trip.
    EXPECT_EQ(eng::PlayerPrefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(eng::PlayerPrefs::GetString("Name"), "Zo\xC3\xAB");
    eng::PlayerPrefs::SetInt("Money", 7);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Money"), 7);
}

// An inspection reads the file and leaves the folder as it found it: no
// -wal or -shm file, nothing else (the folder's name needs escaping in the
// URI the reader opens it by).
TEST_F(PlayerPrefsTest, AReadOnlyRunReadsWithoutSideFiles) {
    dir_ = dir_.parent_path() / (dir_.filename().string() + " 50%?#x");
    std::filesystem::remove_all(dir_);
    eng::DataFolder::Set(dir_);
    eng::PlayerPrefs::SetInt("Money", 42);
    eng::PlayerPrefs::Save();
    eng::PlayerPrefs::Close();
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2) << "prefs.sqlite and the lock";
    eng::DataFolderAccess::SetReadOnly(true);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Money"), 42);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("Other"));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    eng::PlayerPrefs::Close();
    eng::DataFolderAccess::SetReadOnly(false);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"buffarena.lock", "prefs.sqlite"}));
}

TEST_F(PlayerPrefsTest, AbsentKeysAndOtherKindsGiveTheDefault) {
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("x"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("x", 9), 9);
    eng::PlayerPrefs::SetString("x", "text");
    EXPECT_TRUE(eng::PlayerPrefs::HasKey("x"));
    // The key is there but holds text. A getter of another type does not convert it and gives the
    // caller's default, so HasKey alone does not promise that GetInt finds a number.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("x", 9), 9);
    EXPECT_EQ(eng::PlayerPrefs::GetFloat("x", 1.5f), 1.5f);
    eng::PlayerPrefs::DeleteKey("x");
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("x"));
    eng::PlayerPrefs::SetInt("a", 1);
    eng::PlayerPrefs::SetInt("b", 2);
    eng::PlayerPrefs::DeleteAll();
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, KeysAreDataNeverSql) {
    const std::string evil = "k'); DROP TABLE prefs; --";
    // Pasted into a statement, the quote would end the key after "k". The whole text has to act as
    // the key, and "k" must stay absent.
    eng::PlayerPrefs::SetInt(evil, 5);
    eng::PlayerPrefs::SetInt("other", 6);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(evil), 5);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("other"), 6);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("k"));
}

TEST_F(PlayerPrefsTest, FollowsAChangeOfDataFolder) {
    eng::PlayerPrefs::SetInt("Money", 1);
    auto other = dir_ / "other";
    eng::DataFolder::Set(other);
    // The handle opened for the first folder must not answer for the second one.
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("Money"));
    eng::DataFolder::Set(dir_);
    // The value reached the first folder's file although the test never called Save.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Money"), 1);
}

}  // namespace
