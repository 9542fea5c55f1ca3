#include "platform/web/replay_download.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/boot/player_replays.h"
#include "src/console/command.h"
#include "src/console/console.h"

extern "C" void ba_page_download_file(const char* path, const char* name);

namespace ba::web {

namespace {

// The Nth newest kept replay handed to the browser's downloads; false, with
// the reason, when there is none such.
bool DownloadReplay(int n, std::string& why) {
    const std::filesystem::path folder = PlayerReplaysFolder();
    const std::vector<std::filesystem::path> files = PlayerReplays(folder);
    if (files.empty()) {
        why = "no replay is kept yet (one is kept at the end of every match)";
        return false;
    }
    if (n < 1 || n > static_cast<int>(files.size())) {
        why = "give a number from 1 (the last match) to " + std::to_string(files.size());
        return false;
    }
    const std::filesystem::path& file = files[static_cast<std::size_t>(n - 1)];
    ba_page_download_file(file.string().c_str(), file.filename().string().c_str());
    eng::Log::Message("savereplay: " + file.filename().string() +
                      " handed to the browser's downloads (buffarena replay FILE plays it)");
    return true;
}

}  // namespace

void AddReplayDownloadCommand() {
    Console::AddCommand(Command("savereplay", 0, 1, [](const std::vector<std::string>& args) {
        int n = 1;
        if (!args.empty()) {
            const std::string& text = args[0];
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size())
                throw CommandError("savereplay: \"" + text + "\" is no number; 1 is the last match's replay");
        }
        std::string why;
        if (!DownloadReplay(n, why)) throw CommandError("savereplay: " + why);
    }));
}

}  // namespace ba::web

// The page's way to the same: 1 when the download was handed over.
extern "C" EMSCRIPTEN_KEEPALIVE int ba_web_download_replay(int n) {
    std::string why;
    if (ba::web::DownloadReplay(n, why)) return 1;
    eng::Log::Warning("No replay to download: " + why);
    return 0;
}
