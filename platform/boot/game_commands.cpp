#include "platform/boot/game_commands.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/io/data_folder_access.h"
#include "engine/io/player_prefs.h"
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
    Console::AddCommand(
        ConfirmedCommand("clearprefs", "deletes every stored preference (settings, console history)", [] {
            RefuseUnlessWritable("clearprefs");
            eng::PlayerPrefs::DeleteAll();
            eng::Log::Message("clearprefs: every stored preference deleted");
        }));
}

}  // namespace ba
