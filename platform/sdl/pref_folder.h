#pragma once
namespace ba::sdl {
// Hands the platform's per-application writable folder to the engine as the
// default data folder (--data-dir and BUFFARENA_DATA_DIR still win).
void UsePrefPathAsDataFolder();
}  // namespace ba::sdl
