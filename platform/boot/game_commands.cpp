#include "platform/boot/game_commands.h"

#include <string>

#include "engine/core/log.h"
#include "engine/io/data_folder_access.h"
#include "engine/io/player_prefs.h"
#include "src/console/command.h"
#include "src/console/console.h"
#include "src/saver/saver.h"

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
    Console::AddCommand(ConfirmedCommand("clearsave", "deletes save.dat and empties the profile", [] {
        RefuseUnlessWritable("clearsave");
        Saver::Clear();
        eng::Log::Message("clearsave: save.dat deleted; the profile starts empty with the next match");
    }));
    Console::AddCommand(ConfirmedCommand("clearprefs", "deletes every stored preference (settings, console history)", [] {
        RefuseUnlessWritable("clearprefs");
        eng::PlayerPrefs::DeleteAll();
        eng::Log::Message("clearprefs: every stored preference deleted");
    }));
}

}  // namespace ba
