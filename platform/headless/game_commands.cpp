/*
 * Registers two console commands that wipe stored data, one for the saved profile and one for the
 * preferences. Both are wrapped by ConfirmedCommand, and each logs its message after the deletion
 * call has returned.
 */
#include "platform/headless/game_commands.h"

#include "engine/core/log.h"
#include "engine/io/player_prefs.h"
#include "src/console/command.h"
#include "src/console/console.h"
#include "src/saver/saver.h"

namespace ba {

void AddGameCommands() {
    Console::AddCommand(ConfirmedCommand("clearsave", "deletes save.dat and empties the profile", [] {
        Saver::Clear();
        eng::Log::Message("clearsave: save.dat deleted; the profile starts empty with the next match");
    }));
    Console::AddCommand(ConfirmedCommand("clearprefs", "deletes every stored preference (settings, console history)", [] {
        eng::PlayerPrefs::DeleteAll();
        eng::Log::Message("clearprefs: every stored preference deleted");
    }));
}

}  // namespace ba
