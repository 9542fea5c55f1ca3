// `buffarena` with no command: the game in a window, or one headless match
// where no display can be reached.
#include <unistd.h>

#include <ostream>
#include <string>

#include "app/commands.h"
#include "app/profile_access.h"
#include "engine/core/data_folder.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/io/output_file.h"
#include "platform/boot/game_session.h"
#include "platform/boot/player_replays.h"
#include "platform/collector/analytics_uplink.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/headless/sim.h"
#include "platform/replay/match_recorder.h"
#include "platform/replay/tuning_hash.h"
#include "platform/sdl/window.h"
#include "src/profile/game_settings.h"

namespace app {

int RunGame(const GameOptions& options, std::ostream& out, std::ostream& err) {
    const std::string& picture = options.window.finalScreenshot;
    if (!picture.empty()) {
        if (std::string problem; !eng::OutputFile::CheckWritable(picture, problem)) {
            err << "buffarena: " << problem << "\n";
            return 1;
        }
    }
    std::string reason;
    if (!ba::sdl::DisplayAvailable(reason)) {
        if (!picture.empty()) {
            err << "buffarena: " << reason << ", so there is no window for --final-screenshot.\n"
                << "For pictures headless, try: buffarena screenshot --seed 1 --at 30 --out match.png\n";
            return 1;
        }
        // The player's own folder, so that the match counts for the profile
        // (said plainly: it is the first match, the one with the tutorial).
        ba::SimOptions sim;
        sim.dataDir = eng::DataFolder::Default().string();
        err << "buffarena: " << reason << "; playing one headless match instead, on the profile in " << sim.dataDir
            << "\n"
            << "For pictures of the game, try: buffarena screenshot --seed 1 --at 30 --out match.png\n";
        // A session of the player's own: a seed of its own, unless one was given.
        sim.seed = options.seed ? *options.seed : eng::Random::EntropySeed();
        sim.progressBar = ::isatty(2) != 0;
        sim.arena = options.arena;
        // The player's own match, kept with the last few for a developer.
        sim.replaysDir = ba::PlayerReplaysFolder(sim.dataDir).string();
        sim.keepReplays = ba::kKeptReplays;
        return ba::RunSimCommand(sim, out, err);
    }

    // The player's own folder; the window brings its own input. Fresh
    // installs differ (names, first opponents); the seed is printed so that
    // --seed plays the session again.
    ba::GameSession session(
        {.seed = options.seed, .dataDir = eng::DataFolder::Default(), .arena = options.arena, .scriptedInput = false});
    if (!session.ok()) {
        err << "buffarena: " << session.error() << "\n";
        return 1;
    }
    out << "buffarena: session seed " << session.seed() << "\n";
    // The game starts in the open window, so that its first scene has the
    // window's screen. Analytics to a collector once the player agrees;
    // reminders on the desktop.
    // The player's matches kept as replays, as the headless launch keeps them.
    ba::MatchRecorder replays(session, options.arena, ba::TuningHash(eng::Resources::Root().string()));
    ba::sdl::WindowOptions window = options.window;
    window.afterStep = [&replays] { replays.AfterStep(); };
    const int code = ba::sdl::RunWindow(session.engine(), window, [&] {
        const bool started =
            session.Start({.developerOverlay = options.dev,
                           .uplinks = {ba::collector::AnalyticsUplink::ForPlayer(&ba::GameSettings::UsageDataShared),
                                       std::make_shared<ba::desktop::DesktopUplink>()}});
        if (!started) err << "buffarena: " << session.error() << "\n";
        else replays.Start();
        return started;
    });
    if (code != 0 && !picture.empty()) err << "buffarena: the final screenshot was not written to " << picture << "\n";
    return ExitCodeAfterWrites(code, "buffarena", err);
}

}  // namespace app
