#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "platform/boot/game_session.h"
#include "platform/boot/save_off_notice.h"
#include "src/match/level_manager.h"
#include "src/profile/player_stats.h"
#include "src/saver/saver.h"
#include "tests/common/scratch_folders.h"

namespace {

class BootTest : public ::testing::Test {
protected:
    void SetUp() override { Use(folder_.path); }
    // A session on a profile folder, as a player's.
    void Use(const std::filesystem::path& folder) {
        session_.reset();
        session_.emplace(ba::SessionOptions{
            .seed = 1, .dataDir = folder, .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets"});
    }
    // The game started in it, as a player starts it.
    ba::GameSession& Start(const ba::GameBoot::Options& options) {
        EXPECT_TRUE(session_->Start(options)) << session_->error();
        return *session_;
    }

    // A profile of rank 3, written as an earlier run left it.
    void WriteProfile() {
        ba::DataSave s;
        s.intSave.Set("CurrentRank_", 3);
        std::vector<std::uint8_t> cipher;
        std::string error;
        ASSERT_TRUE(ba::Saver::Encode(s, cipher, error)) << error;
        std::ofstream(folder_.path / "save.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(cipher.data()), static_cast<std::streamsize>(cipher.size()));
    }
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) session_->engine().Step();
    }
    const eng::Text* Notice() const {
        eng::GameObject* reason = eng::GameObject::Find("SaveOffText");
        return reason ? reason->GetComponent<eng::Text>() : nullptr;
    }

    ba_test::ScratchFolder folder_{"ba-boot"};
    std::optional<ba::GameSession> session_;
};

// A second game on the same profile: it plays with the profile as it found
// it, says on screen that it does not save, and writes nothing.
TEST_F(BootTest, ASecondGameSaysSoOnScreenAndPlaysWithoutSaving) {
    WriteProfile();
    const std::string before = ba_test::ReadText(folder_.path / "save.dat");
    ba_test::ForeignLock firstGame(folder_.path);
    ASSERT_TRUE(firstGame.held());
    EXPECT_TRUE(Start({.headless = true}).boot().savesOff());
    ASSERT_TRUE(ba::LevelManager::INS);
    EXPECT_EQ(ba::LevelManager::INS->Stats().CurrentRank(), 3);
    Play(90);  // scene hooks, the services' start, the save timer
    const eng::Text* notice = Notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), ba::kSaveOffNotice);
    EXPECT_TRUE(notice->gameObject().activeInHierarchy());
    EXPECT_EQ(ba_test::Names(folder_.path), (std::vector<std::string>{"buffarena.lock", "save.dat"}));
    EXPECT_EQ(ba_test::ReadText(folder_.path / "save.dat"), before);
}

// A folder that cannot be made at all (here: under a file) says why too.
TEST_F(BootTest, AFolderThatCannotBeWrittenSaysSoOnScreen) {
    ba_test::WriteText(folder_.path / "file", "x");
    Use(folder_.path / "file" / "profile");
    EXPECT_TRUE(Start({.headless = true}).boot().savesOff());
    Play(5);
    ASSERT_TRUE(Notice());
    EXPECT_EQ(Notice()->text(), ba::kSaveFailsNotice);
}

TEST_F(BootTest, TheOnlyGameSavesAndShowsNoNotice) {
    ba::GameSession& session = Start({.rank = 2, .headless = true});
    Play(30);
    EXPECT_FALSE(session.boot().savesOff());
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder_.path / "save.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder_.path / "services.jsonl"));
}

}  // namespace
