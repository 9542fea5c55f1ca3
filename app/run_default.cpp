// `buffarena` with no command: the game in a window, or one headless match
// where no display can be reached.
#include <ostream>
#include <string>

#include "app/arg_parse.h"
#include "app/command.h"
#include "platform/headless/game_boot.h"
#include "engine/core/engine.h"
#include "platform/headless/sim.h"
#include "platform/sdl/window.h"

namespace app {
namespace {

// Goes to out when asked for with --help, and to err after an unknown option.
constexpr const char* kUsage =
    "usage: buffarena [--seconds S] [--size WxH] [--final-screenshot FILE.png] [--dev]\n"
    "Opens the game in a window. Drag the blue buff area with a finger or the\n"
    "mouse, tap the nuke button when it is charged, F1 toggles the developer\n"
    "overlay. Without a display, plays one headless match instead.\n"
    "  --dev                     the developer overlay on (a release build has it\n"
    "                            off unless turned on in the settings)\n"
    "  --seconds S               close the window after S seconds (scripted tests)\n"
    "  --size WxH                window size (default: a portrait phone shape)\n"
    "  --final-screenshot FILE   write the last frame shown as a PNG\n";

}  // namespace

// Settles all arguments before touching the display or an engine, so help and bad usage (exit code
// 2) are answered on any machine. Options are handled from left to right, and a repeated one
// overwrites the earlier value.
int RunDefault(const Args& args, std::ostream& out, std::ostream& err) {
    ba::sdl::WindowOptions options;
    bool dev = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Guards each args[++i] below, which steps onto the value and would otherwise read past
        // the end.
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (a == "--seconds" && hasValue) {
            double seconds = 0;
            // Written as !(seconds > 0) rather than seconds <= 0 so that a NaN would be refused as
            // well.
            if (!ParseNumber(args[++i], seconds) || !(seconds > 0)) {
                err << "buffarena: --seconds needs a positive number\n";
                return 2;
            }
            options.quitAfterSeconds = static_cast<float>(seconds);
        } else if (a == "--size" && hasValue) {
            if (!ParseSize(args[++i], options.width, options.height)) {
                err << "buffarena: --size needs WxH, from 90x160 to 8192x8192\n";
                return 2;
            }
        } else if (a == "--dev") {
            dev = true;
        } else if (a == "--final-screenshot" && hasValue) {
            options.finalScreenshot = args[++i];
        } else {
            err << "buffarena: unknown option \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }

    std::string reason;
    // DisplayAvailable gives the reason used in the message.
    if (!ba::sdl::DisplayAvailable(&reason)) {
        err << "buffarena: " << reason << "; playing one headless match instead.\n"
            << "For pictures of the game, try: buffarena screenshot --seed 1 --at 30 --out match.png\n";
        // The match gets only --matches 1, none of the window options, and its exit code becomes
        // this run's.
        return ba::RunSimCommand({"--matches", "1"}, out, err);
    }

    // The engine is declared before boot, so boot is destroyed first, while the engine still
    // exists.
    eng::Engine engine;
    ba::GameBoot boot;
    // Start has to succeed before the window runs; otherwise the run ends with exit code 1.
    if (!boot.Start(engine, {.developerOverlay = dev})) return 1;
    return ba::sdl::RunWindow(engine, options);
}

}  // namespace app
