#include "src/match/match_links.h"

#include <string>

#include "engine/core/log.h"
#include "src/progression/stored_keys.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_nuke_button.h"
#include "src/saver/save_manager.h"
#include "src/services/sdk_manager.h"

namespace ba::MatchLinks {

namespace {
UIManager* Hud() { return UIManager::INS.get(); }
UINukeButton* NukeButton() {
    UIManager* hud = Hud();
    return hud ? hud->btnNuke.get() : nullptr;
}
}  // namespace

void ShowOnBoarding() {
    if (UIManager* hud = Hud()) hud->ShowOnBoarding();
}
void HideNukeButton() {
    if (UIManager* hud = Hud()) hud->HideNukeButton();
}
void ShowObscurer() {
    if (UIManager* hud = Hud()) hud->ShowObscurer();
}
void SetNukeFill(float value) {
    if (UINukeButton* b = NukeButton()) b->currentValue = value;
}
void ToggleNukeButton(bool toggle) {
    if (UINukeButton* b = NukeButton()) b->ToggleButton(toggle);
}
void UpdateTeam1Healthbar(int amount) {
    if (UIManager* hud = Hud()) hud->UpdateTeam1Healthbar(static_cast<float>(amount));
}
void UpdateTeam2Healthbar(int amount) {
    if (UIManager* hud = Hud()) hud->UpdateTeam2Healthbar(static_cast<float>(amount));
}
int OpponentRank() {
    UIManager* hud = Hud();
    return hud ? hud->OpponentStats().rank : 0;
}

// Without a services front (tests, tools) the level events go to the log.
void LevelStarted(int currentLevel, int tries) {
    if (SDKManager* sdk = SDKManager::instance) sdk->LevelStarted(currentLevel, tries);
    else eng::Log::Message("Level started: " + std::to_string(currentLevel) + " tries " + std::to_string(tries));
}
void LevelComplete(int currentLevel, int tries) {
    if (SDKManager* sdk = SDKManager::instance) sdk->LevelComplete(currentLevel, tries);
    else eng::Log::Message("Level complete: " + std::to_string(currentLevel) + " tries " + std::to_string(tries));
}
void LevelFailed(int currentLevel, int tries) {
    if (SDKManager* sdk = SDKManager::instance) sdk->LevelFailed(currentLevel, tries);
    else eng::Log::Message("Level failed: " + std::to_string(currentLevel) + " tries " + std::to_string(tries));
}
void ShowInterstitial() {
    if (SDKManager* sdk = SDKManager::instance) sdk->ShowAd("Intertistial");
    else eng::Log::Message("Interstitial requested: Intertistial");
}
void HeavyHaptic() {
    if (SDKManager* sdk = SDKManager::instance) sdk->Vibrate();
}

void SaveTutorialCompleted() { SaveManager::Save(StoredKeys::TutorialCompleted, true, ""); }

}  // namespace ba::MatchLinks
