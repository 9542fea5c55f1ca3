#pragma once
// Which of the game's screens a player sees right now, and where on the
// screen a finger would go for the controls that matter, read from the live
// scene objects: for screenshots of a named screen, the bot player, and the
// browser page's status that its tests read.
#include <string_view>

#include "engine/core/math.h"

namespace ba {

class BuffArea;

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

// What a player touches: the login screen's start button, the HUD's nuke
// button, the game-over screen's restart control, the player's buff area.
enum class Target { Play, Nuke, Restart, BuffArea };
// The target's centre in screen pixels (origin at the bottom left), or false
// while it cannot be touched there (hidden, not interactable, off screen).
bool TargetOnScreen(Target target, eng::Vec2& out);
// The player's (not the AI's) buff area of the arena, if there is one.
BuffArea* PlayerBuffArea();

}  // namespace ba
