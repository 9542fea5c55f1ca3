#pragma once
// Headless pictures of the current frame: SDL's software renderer on a
// surface, no display needed.
#include <string>

struct SDL_Surface;

namespace ba::sdl {

// Writes a surface as a PNG file, encoded in memory first and then written
// atomically, so a full disk leaves no truncated picture behind. False with
// the reason in error.
bool WriteSurfacePng(SDL_Surface* surface, const std::string& path, std::string& error);

// Draws the engine's current state (scene through Camera::main(), then the
// UI) at width x height pixels and writes a PNG. False with the reason in
// error (also logged) when the size is bad or the file cannot be written.
//
// A picture wider than portrait shows the game in a centred portrait column
// (eng::Screen::GameArea), as a window of that size does.
//
// NOTE: the game lays out its UI and projects its world for the engine's
// screen (eng::ScreenMetrics); a caller that wants them at this size runs its
// frames with an input source reporting a window of the same width and
// height (a GameSession of that size).
bool SaveFramePng(const std::string& path, int width, int height, std::string& error);

// The same frame as an ARGB8888 surface the caller frees (SDL_FreeSurface);
// nullptr with the reason in error when it cannot be made.
SDL_Surface* DrawFrame(int width, int height, std::string& error);

// The command-line form: 0 written, 1 failed (message on stderr).
int RenderScreenshot(const std::string& path, int width, int height);

}  // namespace ba::sdl
