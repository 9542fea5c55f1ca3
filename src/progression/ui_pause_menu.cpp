#include "src/progression/ui_pause_menu.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "src/match/input_manager.h"
#include "src/match/level_manager.h"
#include "src/profile/game_settings.h"
#include "src/progression/setting_toggles.h"
#include "src/progression/ui_login_screen.h"

namespace ba {

void UIPauseMenu::Reflect(eng::TypeBuilder<UIPauseMenu>& t) {
    t.Name("ba.UIPauseMenu").Method("Open", &UIPauseMenu::Open).Method("Resume", &UIPauseMenu::Resume);
}

bool UIPauseMenu::MatchRunning() {
    const LevelManager* level = LevelManager::INS.get();
    return level && level->MatchStarted() && !level->gameOver;
}

void UIPauseMenu::Start() {
    Show(canvasGroup.get(), false);
    Show(confirmGroup.get(), false);
    RefreshLabels();
}

void UIPauseMenu::Update() {
    const bool canPause = MatchRunning();
    if (open_ && !canPause) Resume();  // the match ended under the menu (it cannot while frozen, but a tool may)
    const bool showButton = canPause && !open_;
    if (btnPause && showButton != pauseShown_) {
        btnPause->gameObject().SetActive(showButton);
        pauseShown_ = showButton;
    }
    if (!eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
    if (confirming_) CancelQuit();
    else if (open_) Resume();
    else Open();
}

void UIPauseMenu::OnDestroy() {
    // A scene change under an open menu must not leave the next match frozen.
    if (open_) eng::Time::SetPaused(false);
}

void UIPauseMenu::Show(eng::CanvasGroup* group, bool shown) {
    if (!group) return;
    // At once: the scaled clock that tweens run on holds while paused.
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}

void UIPauseMenu::Open() {
    if (open_ || !MatchRunning()) return;
    open_ = true;
    confirming_ = false;
    eng::Time::SetPaused(true);
    // A finger resting on the arena would keep the buff area gliding after the pause.
    if (InputManager* input = InputManager::INS.get()) input->LetGo();
    RefreshLabels();
    Show(canvasGroup.get(), true);
    Show(confirmGroup.get(), false);
}

void UIPauseMenu::Resume() {
    if (!open_) return;
    open_ = confirming_ = false;
    Show(confirmGroup.get(), false);
    Show(canvasGroup.get(), false);
    eng::Time::SetPaused(false);
}

void UIPauseMenu::ToggleSound() {
    GameSettings::SetSoundOn(!GameSettings::SoundOn());
    RefreshLabels();
}

void UIPauseMenu::ToggleMusic() {
    GameSettings::SetMusicOn(!GameSettings::MusicOn());
    RefreshLabels();
}

void UIPauseMenu::ToggleHaptics() {
    GameSettings::SetHapticsOn(!GameSettings::HapticsOn());
    RefreshLabels();
}

void UIPauseMenu::ToggleControls() {
    SwitchControls();
    RefreshLabels();
}

void UIPauseMenu::ToggleUsageData() {
    GameSettings::SetUsageDataShared(!GameSettings::UsageDataShared());
    GameSettings::SetUsageDataAsked();  // the player has answered: never asked again
    RefreshLabels();
}

void UIPauseMenu::AskQuit() {
    if (!open_) return;
    confirming_ = true;
    Show(confirmGroup.get(), true);
}

void UIPauseMenu::CancelQuit() {
    confirming_ = false;
    Show(confirmGroup.get(), false);
}

void UIPauseMenu::ConfirmQuit() {
    if (!confirming_) return;
    Resume();
    LevelManager* level = LevelManager::INS.get();
    if (!level || level->gameOver) return;
    level->Forfeit();                   // the player's side loses
    UILoginScreen::FirstMatch = false;  // the menu: the next scene opens on the login screen
    level->NextLevel();
}

void UIPauseMenu::RefreshLabels() {
    ShowToggle(togglePlates[0].get(), lblSound.get(), "SOUND", GameSettings::SoundOn());
    ShowToggle(togglePlates[1].get(), lblMusic.get(), "MUSIC", GameSettings::MusicOn());
    ShowToggle(togglePlates[2].get(), lblHaptics.get(), "VIBRATION", GameSettings::HapticsOn());
    ShowToggle(togglePlates[3].get(), lblUsageData.get(), "SHARE USAGE DATA", GameSettings::UsageDataShared());
    ShowControls(lblControls.get(), GameSettings::Controls());
}

}  // namespace ba
