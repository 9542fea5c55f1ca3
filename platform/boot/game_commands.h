#pragma once
// The game's own console commands, added to the live console: the ones that
// destroy data, each asking to be confirmed ("clearsave" says what it would
// do, "clearsave yes" does it). The debugger overlay never lists them as
// buttons, so nothing destructive is one tap away.
namespace ba {

// Adds them to Console::instance (an error in the log when there is none).
void AddGameCommands();

}  // namespace ba
