#pragma once
// The player's kept replays taken out of the page: ba_web_download_replay(N)
// (the page's Module._ba_web_download_replay) hands the Nth newest (1: the
// last match; the console's "replays" lists them) to the browser's
// downloads, as a file the player can send to a developer (`buffarena
// replay FILE` plays it). 1 when it was handed over; else the log says why.
extern "C" int ba_web_download_replay(int n);
