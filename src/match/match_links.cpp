/*
 * Forwards the match's level events, ad request and vibration to SDKManager, and its tutorial flag
 * to SaveManager. SDKManager::instance is fetched anew on each call, so nothing here holds a
 * pointer that could outlast the services front. Without it the level events and the ad request
 * become log lines, while a vibration is dropped silently.
 */
#include "src/match/match_links.h"

#include <string>

#include "engine/core/log.h"
#include "src/profile/game_settings.h"
#include "src/profile/stored_keys.h"
#include "src/saver/save_manager.h"
#include "src/services/sdk_manager.h"

namespace ba::MatchLinks {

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
// The setting is asked at each pulse and not kept here, and it is checked before the services
// front is looked up.
void HeavyHaptic() {
    if (!GameSettings::HapticsOn()) return;  // the player turned vibration off
    if (SDKManager* sdk = SDKManager::instance) sdk->Vibrate();
}

void SaveTutorialCompleted() { SaveManager::Save(StoredKeys::TutorialCompleted, true, ""); }

}  // namespace ba::MatchLinks
