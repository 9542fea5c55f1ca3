#pragma once
// Whether a screen of the game is fully shown, as a player would see it: in
// place, opaque, no cover or curtain over it. Pictures and tests wait for it.
#include <string>

namespace ba {

enum class ShotScreen { None, Login, Matchmaking, Match, GameOver, Debugger, Console };

// "login", "matchmaking", "match", "gameover", "debugger" or "console"; false for anything else.
bool ParseShotScreen(const std::string& name, ShotScreen& out);

// login: the panels slid in; matchmaking: the search shown, the login gone;
// match: running, the versus curtain gone; gameover: a result canvas opaque;
// debugger: the overlay slid down; console: that, on the console's window.
// Never with the scene cover over it.
bool ScreenShown(ShotScreen screen);

// A match is running (started, not over).
bool MatchRunning();

}  // namespace ba
