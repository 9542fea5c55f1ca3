#pragma once
// Whether a screen of the game is fully shown, as a player would see it: in
// place, opaque, no cover or curtain over it; and where on the screen a finger
// goes for the controls that matter. Pictures, the bot player, tests and the
// browser page's status read it.
#include <string>

#include "engine/core/math.h"

namespace ba {

class BuffArea;

enum class ShotScreen { None, Login, Matchmaking, Match, GameOver, Debugger, Console };

// "login", "matchmaking", "match", "gameover", "debugger" or "console"; false for anything else.
bool ParseShotScreen(const std::string& name, ShotScreen& out);
// The name ParseShotScreen reads back; "none" for None.
const char* ShotScreenName(ShotScreen screen);

// login: the panels slid in; matchmaking: the search shown, the login gone;
// match: running, the versus curtain gone; gameover: a result canvas opaque;
// debugger: the overlay slid down; console: that, on the console's window.
// Never with the scene cover over it.
bool ScreenShown(ShotScreen screen);
// The screen shown on top (the debugger over the match), or None while one is
// still coming in.
ShotScreen ShownScreen();

// A match is running (started, not over).
bool MatchRunning();

// What a player touches: the login screen's start button, the HUD's nuke
// button, the game-over screen's restart control, the player's buff area,
// the usage-data question's YES and NO, the close control of a full-screen ad.
enum class Target { Play, Nuke, Restart, BuffArea, ShareYes, ShareNo, CloseAd };
// The target's centre in screen pixels (origin at the bottom left), or false
// while it cannot be touched there (hidden, not interactable, off screen).
bool TargetOnScreen(Target target, eng::Vec2& out);
// The player's (not the AI's) buff area of the arena, if there is one.
BuffArea* PlayerBuffArea();

}  // namespace ba
