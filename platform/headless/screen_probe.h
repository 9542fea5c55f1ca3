#pragma once
// Which of the game's screens a player sees right now, read from the live
// scene objects: for screenshots of a named screen, and for the browser
// page's status that its tests read.
#include <string_view>

namespace ba {

enum class Screen { None, Login, Matchmaking, Match, GameOver, Debugger };

// "login", "matchmaking", "match", "gameover", "debugger"; "none" for None.
const char* ScreenName(Screen screen);
// The screen of a name above; false for any other text.
bool ParseScreen(std::string_view name, Screen& out);

// Whether the screen is fully shown: slid or faded in, and not under the
// HUD's cover (faded in and out around scene changes).
bool ScreenShown(Screen screen);
// The screen shown on top (the debugger over the match), or None while a
// screen is still sliding or fading in.
Screen ShownScreen();
// A match is under way: the spawners spawn and it is not over.
bool MatchRunning();

}  // namespace ba
