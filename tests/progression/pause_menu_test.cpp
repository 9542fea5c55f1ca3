/*
 * Drives the pause menu inside a loaded arena: taps on named buttons and the Escape key go in, and
 * the tests read back the menu's state, the game clock, the audio switches and the stored
 * preferences. Preferences, settings and the pause flag are static state shared by the tests, so
 * the fixture resets them before and after each one. The tests need a running match before the
 * menu can do its work, which StartMatch provides. The two quit tests go on past the arena's
 * reload, where the level manager is a new object.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"
#include "src/match/input_manager.h"
#include "src/match/slow_motion.h"
#include "src/profile/game_settings.h"
#include "src/profile/stored_keys.h"
#include "src/progression/ui_pause_menu.h"

namespace {

class PauseMenuTest : public ba_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The wipe comes before Load so the settings fall back to their defaults, and both come
        // before LoadArena so the scene is built on those defaults.
        eng::PlayerPrefs::DeleteAll();
        ba::GameSettings::Load();
        LoadArena();
        menu = eng::Engine::Current().FindObjectOfType<ba::UIPauseMenu>(true);
        // After a fatal failure in SetUp gtest skips the test body, so the tests can use menu
        // without checking it again.
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // Several tests end with the menu still open, which leaves the static clock paused.
        eng::Time::SetPaused(false);
        eng::PlayerPrefs::DeleteAll();
        ba::GameSettings::Load();
        // Load reads the preferences again after the wipe, so the close has to follow it.
        eng::PlayerPrefs::Close();
        HudTest::TearDown();
    }
    // Skips the login's start button and the matchmaking by hiding the login and starting the game
    // directly. The last step gives per-frame logic, such as the pause button's visibility, one
    // frame to notice the match.
    void StartMatch() {
        Run(0.5f);  // the screen cover fades
        eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>()->Hide();
        Level().StartGame();
        engine.Step();
    }
    // A missing object, an inactive one and one under an inactive parent all count as not shown.
    bool Shown(const char* name) {
        auto* go = eng::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // Counts frames, not seconds, so a test can let frames pass while the game clock stands still.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    // Belongs to the loaded scene, not to the fixture. The quit tests do not touch it once the
    // arena has reloaded.
    ba::UIPauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, ThePauseButtonShowsOnlyWhileAMatchRuns) {
    engine.Step();
    EXPECT_FALSE(Shown("PauseButton")) << "before the match";
    StartMatch();
    EXPECT_TRUE(Shown("PauseButton"));
    Level().GameOver(1);
    engine.Step();
    EXPECT_FALSE(Shown("PauseButton")) << "after the match";
    // The button is hidden by now, so Open is called directly: the menu itself has to refuse.
    menu->Open();
    EXPECT_FALSE(menu->IsOpen()) << "nothing to pause once the match is over";
}

TEST_F(PauseMenuTest, PauseFreezesTheMatchUntilResumeOrEscape) {
    StartMatch();
    Tap("PauseButton");
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_TRUE(eng::Time::paused());
    EXPECT_FLOAT_EQ(menu->canvasGroup->alpha(), 1.0f);
    // The exact clock and the nuke time are kept for an equality check, so even a tiny advance in
    // the 60 frames below fails the test.
    const double frozenAt = eng::Time::timeExact();
    const float nukeDue = Level().nukeTime;
    Steps(60);
    EXPECT_EQ(eng::Time::timeExact(), frozenAt);
    EXPECT_EQ(Level().nukeTime, nukeDue);
    Tap("ResumeButton");
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(eng::Time::paused());
    // Frames must move the clock again, or a resume that only hides the menu would pass.
    Steps(2);
    EXPECT_GT(eng::Time::timeExact(), frozenAt);

    // Escape (and the back key, which arrives as Escape) opens and closes it.
    input.TapKey(eng::KeyCode::Escape);
    // The key press is handled in the frame that follows it, so each tap gets its own step before
    // the menu is checked.
    engine.Step();
    EXPECT_TRUE(menu->IsOpen());
    input.TapKey(eng::KeyCode::Escape);
    engine.Step();
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(PauseMenuTest, SettingsAreStoredMuteTheAudioAndSurviveARestart) {
    StartMatch();
    menu->Open();
    // Nothing is stored yet, so all three start on and one tap each turns them off.
    Tap("SoundToggle");
    Tap("MusicToggle");
    Tap("HapticsToggle");
    EXPECT_EQ(menu->lblSound->text(), "SOUND: OFF");
    EXPECT_EQ(menu->lblMusic->text(), "MUSIC: OFF");
    EXPECT_EQ(menu->lblHaptics->text(), "VIBRATION: OFF");
    EXPECT_FALSE(eng::Audio::soundsOn());
    EXPECT_FALSE(eng::Audio::musicOn());
    // The fallback passed here is 1, so a key that was never written would read 1 and fail; a 0
    // proves the tap stored it.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(ba::StoredKeys::SoundOn, 1), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(ba::StoredKeys::HapticsOn, 1), 0);

    // A later run reads them from the stored preferences file.
    eng::PlayerPrefs::Close();
    // Both switches are forced on by hand, so the OFF found below can only come from Load applying
    // the stored values.
    eng::Audio::SetSoundsOn(true);
    eng::Audio::SetMusicOn(true);
    ba::GameSettings::Load();
    EXPECT_FALSE(ba::GameSettings::SoundOn());
    EXPECT_FALSE(ba::GameSettings::MusicOn());
    EXPECT_FALSE(ba::GameSettings::HapticsOn());
    EXPECT_FALSE(eng::Audio::soundsOn());
    EXPECT_FALSE(eng::Audio::musicOn());

    // The menu is still open, so the tap flips the value just loaded, off, back to on.
    Tap("SoundToggle");
    EXPECT_TRUE(eng::Audio::soundsOn());
    EXPECT_EQ(menu->lblSound->text(), "SOUND: ON");
}

// A toggle's ON state is the brighter one, whatever the pointer did to the
// button (a tapped button is left highlighted under a mouse).
TEST_F(PauseMenuTest, AToggleLooksOnWhenItIsOn) {
    StartMatch();
    menu->Open();
    // Weighs colour times tint, so darkening either one lowers the result. The weights add up to
    // 1: a white plate under a white tint gives 1, under a half-grey tint 0.5.
    auto brightness = [](const eng::Image& plate) {
        const eng::Color c = plate.color(), t = plate.tint();
        return 0.2126f * c.r * t.r + 0.7152f * c.g * t.g + 0.0722f * c.b * t.b;
    };
    // The order has to match togglePlates, because the loop pairs names and plates by index.
    const char* toggles[] = {"SoundToggle", "MusicToggle", "HapticsToggle"};
    for (const auto& plate : menu->togglePlates)
        EXPECT_EQ(plate->tint(), eng::Color::White())
            << "untouched toggles look usable, not disabled (they were built hidden)";
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(toggles[i]);
        const eng::Image& plate = *menu->togglePlates[i];
        // Measured before the first tap, while the toggle still has its default, on.
        const float on = brightness(plate);
        Tap(toggles[i]);
        const float off = brightness(plate);
        // The gap must be plain to see: with an off brightness of 0.4, on has to exceed 0.6.
        EXPECT_GT(on, 1.5f * off) << "on " << on << ", off " << off;
        Tap(toggles[i]);
        // This time the lit plate belongs to a button that has been tapped, so a leftover
        // highlight must not hide the on state.
        EXPECT_GT(brightness(plate), 1.5f * off) << "lit again";
    }
}

TEST_F(PauseMenuTest, TheControlsChoiceIsStoredAndNamed) {
    StartMatch();
    menu->Open();
    EXPECT_EQ(menu->lblControls->text(), "CONTROLS: GLIDE") << "nothing stored: glide";
    Tap("ControlsToggle");
    EXPECT_EQ(menu->lblControls->text(), "CONTROLS: FOLLOW FINGER");
    EXPECT_EQ(ba::GameSettings::Controls(), ba::ControlMode::Follow);
    // Follow is stored as 1; the fallback 0 would give away a key that was not written.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(ba::StoredKeys::Controls, 0), 1);
    eng::PlayerPrefs::Close();
    ba::GameSettings::Load();
    EXPECT_EQ(ba::GameSettings::Controls(), ba::ControlMode::Follow) << "a later run reads it back";
    // A headless run may play another mode without storing it.
    ba::GameSettings::OverrideControls(ba::ControlMode::Glide);
    EXPECT_EQ(ba::GameSettings::Controls(), ba::ControlMode::Glide);
    // The override changes only what Controls() returns; the stored choice is still Follow.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(ba::StoredKeys::Controls, 0), 1);
    // The tap starts from the mode in force, the overriding Glide, and so lands on Follow.
    Tap("ControlsToggle");
    EXPECT_EQ(ba::GameSettings::Controls(), ba::ControlMode::Follow) << "the player's choice ends the override";
}

// Usage data leaves the device only once the player turns the switch on;
// answering it counts as having been asked.
TEST_F(PauseMenuTest, UsageDataIsSharedOnlyOnceThePlayerTurnsItOn) {
    StartMatch();
    menu->Open();
    EXPECT_EQ(menu->lblUsageData->text(), "SHARE USAGE DATA: OFF") << "nothing stored: off";
    // Shared and asked are two separate facts: both start false, and the single tap below sets
    // both.
    EXPECT_FALSE(ba::GameSettings::UsageDataShared());
    EXPECT_FALSE(ba::GameSettings::UsageDataAsked());
    Tap("UsageDataToggle");
    EXPECT_EQ(menu->lblUsageData->text(), "SHARE USAGE DATA: ON");
    EXPECT_EQ(eng::PlayerPrefs::GetInt(ba::StoredKeys::ShareUsageData, 0), 1);
    EXPECT_TRUE(ba::GameSettings::UsageDataAsked());
    eng::PlayerPrefs::Close();
    EXPECT_TRUE(ba::GameSettings::UsageDataShared()) << "a later run reads it back";
    Tap("UsageDataToggle");
    EXPECT_FALSE(ba::GameSettings::UsageDataShared()) << "and it can be taken back at once";
}

TEST_F(PauseMenuTest, QuitToTheMenuIsAForfeitAfterAConfirmation) {
    StartMatch();
    menu->Open();
    Tap("QuitButton");
    ASSERT_TRUE(menu->IsConfirming());
    Tap("QuitConfirmNo");
    EXPECT_FALSE(menu->IsConfirming());
    EXPECT_TRUE(menu->IsOpen()) << "back to the menu, still paused";
    EXPECT_FALSE(Level().gameOver);

    Tap("QuitButton");
    // Keeps hold of the match being quit, since INS will name another manager after the reload.
    // Its result is read right after the tap, before Run gives the reload time to happen.
    eng::Ref<ba::LevelManager> match = ba::LevelManager::INS;
    Tap("QuitConfirmYes");
    EXPECT_FALSE(eng::Time::paused());
    EXPECT_TRUE(match->gameOver);
    EXPECT_EQ(match->losingTeam, 0) << "a defeat of the player's side";
    // On a fresh profile the forfeit counts as one match played and none won.
    EXPECT_EQ(match->Stats().GamesPlayed(), 1);
    EXPECT_EQ(match->Stats().GamesWon(), 0);
    Run(0.3f);
    // An empty INS would also differ from the old match, so its presence is checked first.
    ASSERT_TRUE(ba::LevelManager::INS);
    EXPECT_NE(ba::LevelManager::INS.get(), match.get()) << "the arena reloads";
    Run(1.0f);
    auto* login = eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>();
    ASSERT_NE(login, nullptr);
    EXPECT_FLOAT_EQ(login->canvasGroup->alpha(), 1.0f) << "the menu: the login screen";
}

// A quit within a frame of a nuke: the reload cancels the slow motion's
// return to normal speed, and the next arena must not inherit the dip.
TEST_F(PauseMenuTest, QuittingInANukesSlowMotionLeavesTheNextArenaAtNormalSpeed) {
    StartMatch();
    ba::PlaySlowMotion();
    engine.Step();
    // Without a dip in progress the checks on the next arena would prove nothing.
    ASSERT_LT(eng::Time::timeScale(), 1.0f) << "the dip has begun";
    menu->Open();
    Tap("QuitButton");
    eng::Ref<ba::LevelManager> match = ba::LevelManager::INS;
    Tap("QuitConfirmYes");
    // Stops at the first frame in which INS is no longer the old match, so the time scale is
    // checked as early as possible. The limit of 300 frames keeps a reload that never comes from
    // hanging the test.
    for (int i = 0; i < 300 && ba::LevelManager::INS.get() == match.get(); ++i) engine.Step();
    ASSERT_TRUE(ba::LevelManager::INS);
    ASSERT_NE(ba::LevelManager::INS.get(), match.get()) << "the arena reloads";
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // A further second catches a slow-motion step that would act late on the new arena.
    Run(1.0f);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "and stays there";
    // A match starts at normal speed whatever came before it.
    eng::Time::SetTimeScale(0.4f);
    ba::LevelManager::INS->StartGame();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(PauseMenuTest, APausedMatchTakesNoDragAndLetsTheFingerGo) {
    eng::GameObject* go = eng::GameObject::Create("Input");
    auto* drag = go->AddComponent<ba::InputManager>();
    StartMatch();
    drag->SetCheckInputs(true);
    // The callbacks only count calls, so the test can tell a release caused by the pause from one
    // caused by lifting the finger.
    int releases = 0, drags = 0;
    drag->OnRelease.AddCallback([&] { ++releases; });
    drag->OnDrag.AddCallback([&](eng::Vec3) { ++drags; });
    input.BeginTouch(0, {540, 900});
    engine.Step();
    // A move of 20 units must produce at least one drag first, otherwise the unchanged count
    // during the pause would mean nothing.
    input.MoveTouch(0, {560, 900});
    engine.Step();
    ASSERT_GT(drags, 0);
    menu->Open();
    // Checked with no frame in between and the finger still down, so the release has to come from
    // Open itself.
    EXPECT_EQ(releases, 1) << "the area stops gliding";
    const int before = drags;
    input.MoveTouch(0, {700, 900});
    engine.Step();
    EXPECT_EQ(drags, before);
    input.EndTouch(0);
    engine.Step();
}

}  // namespace
