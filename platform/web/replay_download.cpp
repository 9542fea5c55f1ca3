/*
 * Looks up a kept replay by its number, counted from 1, and passes its path and bare file name to
 * the page.
 */
#include "platform/web/replay_download.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/boot/player_replays.h"

extern "C" void ba_page_download_file(const char* path, const char* name);

extern "C" EMSCRIPTEN_KEEPALIVE int ba_web_download_replay(int n) {
    const std::vector<std::filesystem::path> files = ba::PlayerReplays(ba::PlayerReplaysFolder());
    // The folder is listed afresh on each call. With 3 files, 1 to 3 pass and 3 reads files[2];
    // with none, every n is refused.
    if (n < 1 || n > static_cast<int>(files.size())) {
        eng::Log::Warning("No replay " + std::to_string(n) + " to download: " + std::to_string(files.size()) +
                          " kept (1 is the last match's)");
        return 0;
    }
    const std::filesystem::path& file = files[static_cast<std::size_t>(n - 1)];
    ba_page_download_file(file.string().c_str(), file.filename().string().c_str());
    eng::Log::Message("replays: " + file.filename().string() + " handed to the browser's downloads");
    return 1;
}
