// The developer overlay and console of the game as it boots: what the
// actions window and the watch list offer, the commands that destroy data,
// and when the overlay may be opened at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/player_prefs.h"
#include "platform/boot/game_session.h"
#include "src/console/actions.h"
#include "src/console/actions_variable.h"
#include "src/console/console.h"
#include "src/console/debugger_controller.h"
#include "src/console/debugger_overlay.h"
#include "src/console/debugging_variables.h"
#include "src/console/developer_overlay.h"
#include "src/saver/save_manager.h"
#include "src/saver/saver.h"

namespace {

// Boots the real game without a window, on a data folder of its own. Tests reach the running game
// through its static instances, so a reference from Boot is good only until the next NewEngine or
// Boot that replaces the session.
class GameOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The echo is a global setting of the log, so TearDown has to put it back for the tests
        // that follow.
        eng::Log::SetEcho(eng::Log::Echo::None);
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        // The session has to be gone before its data folder is deleted.
        session_.reset();
        eng::Log::SetEcho(eng::Log::Echo::Errors);
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A fresh engine on the test's data folder (what a new run of the game gets).
    void NewEngine() {
        // Only the session is replaced. The data folder stays, so this is a new run on old data
        // and not a clean start.
        session_.reset();
        session_.emplace(ba::SessionOptions{
            .seed = 1, .dataDir = dir_, .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets"});
        booted_ = false;
    }
    // The game started on the engine (a fresh one when this engine has run a game).
    ba::MorloDebugger& Boot(ba::GameBoot::Options options = {}) {
        // An engine that has not run a game is kept. This lets a test call NewEngine, change the
        // stored settings, and then boot on them.
        if (!session_ || booted_) NewEngine();
        options.headless = true;
        EXPECT_TRUE(session_->Start(options)) << session_->error();
        booted_ = true;
        session_->engine().Step();
        return *ba::MorloDebugger::instance;
    }
    // The rows the line itself writes (the game's own, of later frames, aside).
    std::vector<std::string> Run(const std::string& line) {
        // Counts the rows made while the command runs and takes that many from the end of
        // elements, so rows from before do not matter. It needs those rows to be still in the
        // list, since the unsigned subtraction would wrap otherwise. The text is cut at the first
        // "<size=18>"; without one it is kept whole.
        ba::Console& c = *ba::Console::instance;
        const std::uint64_t before = c.RowsMade();
        c.SendCommand(std::string_view(line));
        std::vector<std::string> rows;
        const std::size_t fresh = static_cast<std::size_t>(c.RowsMade() - before);
        for (std::size_t i = c.elements.size() - fresh; i < c.elements.size(); ++i)
            rows.push_back(std::string(eng::LogTypeName(c.elements[i].logType)) + ": " +
                           c.elements[i].text.substr(0, c.elements[i].text.find("<size=18>")));
        return rows;
    }

    // The process id and the test's name keep test processes that run side by side out of each
    // other's folders.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("ba-overlay-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::optional<ba::GameSession> session_;
    bool booted_ = false;
};

TEST_F(GameOverlayTest, TheActionsWindowOffersOnlyTheBuffAreaSpeedAndTheWatchListNothing) {
    ba::MorloDebugger& d = Boot();
    d.ShowDebugger();
    d.SetActiveWindow(ba::overlay_windows::kActions);
    const auto& rows = d.action->instantedPanels;
    // Has to stop the test on failure, because rows[0] is read next.
    ASSERT_EQ(rows.size(), 1u);
    auto* field = rows[0]->GetComponent<ba::ActionsVariable>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->fieldInfo->name, "buffAreaSpee");
    d.SetActiveWindow(ba::overlay_windows::kWatch);
    EXPECT_TRUE(d.debuggingVariables->instancedObjs.empty());
}

TEST_F(GameOverlayTest, CommandsThatDestroyDataAskToBeConfirmed) {
    Boot();
    // Stored under "Probe" but looked up as "Probe_" at the end of the test: the save front adds
    // the underscore.
    ba::SaveManager::Save("Probe", std::int32_t{5}, "");
    // Writes the values out, so that there is a save.dat for the command to delete.
    ba::SaveManager::SaveAll();
    eng::PlayerPrefs::SetInt("ProbePref", 3);
    ASSERT_TRUE(std::filesystem::exists(ba::Saver::FilePath()));

    EXPECT_EQ(Run("clearsave"),
              (std::vector<std::string>{"warning: clearsave deletes save.dat and empties the profile; to do it, type: "
                                        "clearsave yes"}));
    // An argument other than yes is answered with one row and deletes nothing.
    EXPECT_EQ(Run("clearsave sure").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(ba::Saver::FilePath()));
    EXPECT_EQ(Run("clearsave yes"),
              (std::vector<std::string>{"message: clearsave: save.dat deleted; the profile starts empty with the "
                                        "next match"}));
    EXPECT_FALSE(std::filesystem::exists(ba::Saver::FilePath()));
    EXPECT_FALSE(ba::SaveManager::SaveData().HasKey("Probe_"));

    Run("clearprefs");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("ProbePref"), 3);
    Run("clearprefs yes");
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("ProbePref"));
}

TEST_F(GameOverlayTest, TheOverlayOpensWhereTheBuildTheSettingOrDevAllowIt) {
    struct Case {
        int stored;  // -1: no setting stored
        bool dev;
        bool opens;
    };
    const bool build = ba::DeveloperOverlay::BuildDefault();
    // From weakest to strongest: the build's default, the stored setting, dev. A stored 0 closes
    // the overlay whatever the build says, and dev opens it even then.
    const Case cases[] = {{-1, false, build}, {0, false, false}, {1, false, true}, {0, true, true}, {-1, true, true}};
    for (const Case& c : cases) {
        NewEngine();  // the setting as the next run finds it
        // The key has to be deleted explicitly, as the cases share one data folder and an earlier
        // one may have stored it.
        if (c.stored < 0) eng::PlayerPrefs::DeleteKey(ba::DeveloperOverlay::kSettingKey);
        else eng::PlayerPrefs::SetInt(ba::DeveloperOverlay::kSettingKey, c.stored);
        ba::MorloDebugger& d = Boot({.developerOverlay = c.dev});
        // The tap is only queued as input; the overlay reacts to it in the frame that Step runs.
        session_->input().TapKey(d.toggleKey);
        session_->engine().Step();
        EXPECT_EQ(d.showing, c.opens) << "stored " << c.stored << ", --dev " << c.dev;
    }
    // The settings' switch applies to the running overlay at once.
    ba::MorloDebugger& d = Boot();
    // This game was booted without dev and its overlay has not been opened yet, so the tap below
    // would show it if the switch waited for the next start.
    ba::DeveloperOverlay::SetAllowed(false);
    session_->input().TapKey(d.toggleKey);
    session_->engine().Step();
    EXPECT_FALSE(d.showing);
    // The fallback of -1 tells a stored 0 from a setting that was never written.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(ba::DeveloperOverlay::kSettingKey, -1), 0);
    ba::DeveloperOverlay::SetAllowed(true);
    session_->input().TapKey(d.toggleKey);
    session_->engine().Step();
    EXPECT_TRUE(d.showing);
}

}  // namespace
