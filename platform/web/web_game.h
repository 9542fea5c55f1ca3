#pragma once
// The game in a browser page: the same start-up as on a desktop, with the
// data folder on the browser's storage (mounted and loaded by the page before
// main runs, data_folder.js), the assets and fonts preloaded into the virtual
// file system, and the frame loop handed to the browser.
//
// Arguments (from the page's URL, see shell/page.js):
//   --speed N   N engine steps per frame, 1 to 16 (a test-only fast-forward)
//   --dev       the developer overlay on
//   --seed N    the session's seed (else one from crypto.getRandomValues)
namespace ba::web {

// Starts the game and hands its frames to the browser; returns at once (0),
// or 1 when the game could not start (the reason is in the log). Everything
// it makes lives as long as the page.
int StartGame(int argc, char** argv);

}  // namespace ba::web
