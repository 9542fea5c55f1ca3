#pragma once
#include <string>

namespace ba::sdl {
// The platform's per-application writable folder ("$XDG_DATA_HOME/Morlo/
// BuffArena/", else "$HOME/.local/share/Morlo/BuffArena/" on Linux), ending
// in a slash; empty when there is none. Nothing is created.
std::string PrefPath();
// Makes that folder the data folder of every engine of this process,
// through BUFFARENA_DATA_DIR (which every engine reads), unless that is set
// already. The folder is not created here: inspections leave no trace, and
// a writer creates it when it takes the folder's lock. Call at start-up,
// before other threads run.
void UsePrefPathAsDataFolder();
}  // namespace ba::sdl
