#pragma once
namespace ba::sdl {
// Makes the platform's per-application writable folder the data folder of
// every engine of this process, through BUFFARENA_DATA_DIR (which every
// engine reads), unless that is set already. Call at start-up, before other
// threads run.
void UsePrefPathAsDataFolder();
}  // namespace ba::sdl
