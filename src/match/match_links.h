#pragma once
// The match's calls into the HUD, the services front, the save front and the
// haptics, gathered in one place. Each call is safe when its receiver is not
// in the scene (unit tests build the arena without a user-interface scene).
namespace ba::MatchLinks {

// HUD controller (user-interface scene).
void ShowOnBoarding();
void HideNukeButton();
void ShowObscurer();
void SetNukeFill(float value);
void ToggleNukeButton(bool toggle);
void UpdateTeam1Healthbar(int amount);  // the player's base bar
void UpdateTeam2Healthbar(int amount);  // the opponent's base bar
// The opponent's rank as matchmaking set it; 0 without a HUD.
int OpponentRank();

// Services front.
void LevelStarted(int currentLevel, int tries);
void LevelComplete(int currentLevel, int tries);
void LevelFailed(int currentLevel, int tries);
void ShowInterstitial();

// Save front: "TutorialCompleted" = true (empty tag).
void SaveTutorialCompleted();

// One heavy vibration pulse.
void HeavyHaptic();

}  // namespace ba::MatchLinks
