#include "platform/boot/game_commands.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/io/data_folder_access.h"
#include "engine/io/player_prefs.h"
#include "platform/boot/player_replays.h"
#include "src/console/command.h"
#include "src/console/console.h"
#include "src/saver/currency_manager.h"
#include "src/saver/save_manager.h"
#include "src/saver/saver.h"
#include "src/tools/object_pooler.h"
#include "src/tools/toolkit_statics.h"

namespace ba {
namespace {

// A deletion needs the right to write the data folder; without it the
// command says so rather than pretend.
void RefuseUnlessWritable(const char* word) {
    if (eng::DataFolderAccess::CanWrite()) return;
    throw CommandError(std::string(word) +
                       ": the data folder is read-only in this run (this command only looks at it, or another "
                       "game holds it); nothing was deleted");
}

// The player's kept replays, newest first, with where they are: what a
// player hands a developer (buffarena replay FILE plays one).
void ListPlayerReplays() {
    const std::filesystem::path folder = PlayerReplaysFolder();
    const std::vector<std::filesystem::path> files = PlayerReplays(folder);
    eng::Log::Message("replays: " + std::to_string(files.size()) + " kept in " + folder.string() + " (the last " +
                      std::to_string(kKeptReplays) + " matches; buffarena replay FILE plays one)");
    for (const std::filesystem::path& f : files) {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(f, ec);
        eng::Log::Message("replays: " + f.filename().string() + ", " + (ec ? std::string("?") : std::to_string(bytes)) +
                          " bytes");
    }
}

}  // namespace

void AddGameCommands() {
    // "ggv" reaches the types with static data that no scene object brings
    // into the registry.
    eng::Registry::Ensure<SaveManager>();
    eng::Registry::Ensure<Saver>();
    eng::Registry::Ensure<CurrencyManager>();
    eng::Registry::Ensure<ObjectPooler>();
    eng::Registry::Ensure<MorloUtilitiesStatics>();
    Console::AddCommand(ConfirmedCommand("clearsave", "deletes save.dat and empties the profile", [] {
        RefuseUnlessWritable("clearsave");
        SaveManager::Erase();
        eng::Log::Message("clearsave: save.dat deleted; the profile starts empty with the next match");
    }));
    Console::AddCommand(Command("replays", 0, 0, [](const std::vector<std::string>&) { ListPlayerReplays(); }));
    Console::AddCommand(
        ConfirmedCommand("clearprefs", "deletes every stored preference (settings, console history)", [] {
            RefuseUnlessWritable("clearprefs");
            eng::PlayerPrefs::DeleteAll();
            eng::Log::Message("clearprefs: every stored preference deleted");
        }));
}

}  // namespace ba
