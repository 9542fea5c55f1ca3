#pragma once
// The match's calls into the services front, the save front and the haptics,
// gathered in one place. Each call is safe when its receiver is missing (unit
// tests build the arena without a services front). The HUD is not reached
// from here: it listens to the match controller's events.
namespace ba::MatchLinks {

// Services front.
void LevelStarted(int currentLevel, int tries);
void LevelComplete(int currentLevel, int tries);
void LevelFailed(int currentLevel, int tries);
void ShowInterstitial();

// Save front: "TutorialCompleted" = true (empty tag).
void SaveTutorialCompleted();

// One heavy vibration pulse, unless the player turned vibration off.
void HeavyHaptic();

}  // namespace ba::MatchLinks
