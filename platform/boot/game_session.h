#pragma once
// One session of the game, the one place that assembles it: an engine of its
// own with its resources, arena, data folder (and the folder's writer lock),
// seed, input source and screen, then the game started in it. The window,
// the browser, sim, balance, screenshot, the benchmarks and the tests all
// build their session here:
//
//     ba::GameSession session({.seed = 5});           // scripted input, 1080 x 1920
//     if (!session.ok() || !session.Start({.headless = true})) ... session.error() ...
//     session.engine().Step();
//
// Everything a session makes goes with it, engine first and its scratch data
// folder last.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/scripted_input_source.h"
#include "platform/boot/game_boot.h"

namespace eng {
class Engine;
}

namespace ba {

class RunFolder;

// The game's two scenes loaded into the current engine, for a host that made
// its engine itself (the terminal console's, on the data folder the command
// chose). False when the arena could not be built (the reason is logged).
bool LoadGameScenes();

struct SessionOptions {
    // The seed of the session's one generator; none: one from the system's
    // entropy, so that fresh installs differ. Logged either way.
    std::optional<std::uint64_t> seed;
    // The data folder (the player's own is eng::DataFolder::Default()); empty:
    // a scratch folder of the session's own, made fresh (named
    // <scratchPrefix>-XXXXXX) and removed with the session.
    std::filesystem::path dataDir;
    const char* scratchPrefix = "buffarena-run";
    // A tool must be the folder's one writer: when another process holds it,
    // the session fails with that process's message. Without it the game
    // takes the lock when it starts, or plays without saving and says so.
    bool requireLock = false;
    // Non-empty: the resources (a tuning variant) come from there.
    std::filesystem::path assetsDir;
    std::string arena = "standard";  // one of ArenaNames()
    // Headless sessions read a script (input()) on a window of this size,
    // whose game area (eng::Screen::GameArea) is the screen. A window or a
    // page attaches its own input source instead.
    bool scriptedInput = true;
    int width = 1080;
    int height = 1920;
};

class GameSession {
public:
    explicit GameSession(const SessionOptions& options = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Whether the session was set up; else error() says why (a scratch
    // folder that could not be made, an unknown arena, a folder in use).
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The game as a player gets it (GameBoot: services, save front, overlay,
    // the arena scene). False, with the reason in error(), when it cannot start.
    bool Start(const GameBoot::Options& options = {});
    // Only the game's two scenes on the save front (the profile at rank when
    // rank >= 0): no services front, ad overlay, developer overlay or console
    // commands. What frame benchmarks and scene tests run.
    bool StartScenes(int rank = -1);

    // Made first, so there is one even when the session failed.
    eng::Engine& engine() { return *engine_; }
    // The script a headless session's input reads (unused by a window's).
    eng::ScriptedInputSource& input() { return input_; }
    std::uint64_t seed() const { return seed_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    GameBoot& boot() { return boot_; }

private:
    std::unique_ptr<RunFolder> scratch_;  // outlives the engine: removed once nothing writes it
    std::unique_ptr<eng::Engine> engine_;
    eng::ScriptedInputSource input_;
    bool inputAttached_ = false;
    GameBoot boot_;
    std::filesystem::path dataFolder_;
    std::uint64_t seed_ = 0;
    std::string error_;
};

}  // namespace ba
