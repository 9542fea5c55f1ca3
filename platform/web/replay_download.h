#pragma once
// The player's kept replays taken out of the page: the browser downloads
// one as a file the player can send to a developer (`buffarena replay FILE`
// plays it). The console's "savereplay [N]" hands over the Nth newest (1,
// the default: the last match); the page can ask for the same through
// ba_web_download_replay(N).

namespace ba::web {

void AddReplayDownloadCommand();

}  // namespace ba::web
