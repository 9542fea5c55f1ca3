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
#include "src/scenes/arena_catalog.h"

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: buffarena [--seconds S] [--size WxH] [--final-screenshot FILE.png] [--arena NAME]\n"
    "Opens the game in a window. Drag the blue buff area with a finger or the\n"
    "mouse, tap the nuke button when it is charged, F1 toggles the developer\n"
    "overlay. Without a display, plays one headless match instead.\n"
    "  --seconds S               close the window after S seconds (scripted tests)\n"
    "  --size WxH                window size (default: a portrait phone shape)\n"
    "  --final-screenshot FILE   write the last frame shown as a PNG\n"
    "  --arena NAME              standard (default), or a stress arena such as units-500\n";

}  // namespace

int RunDefault(const Args& args, std::ostream& out, std::ostream& err) {
    ba::sdl::WindowOptions options;
    std::string arena = ba::kStandardArena;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (a == "--seconds" && hasValue) {
            double seconds = 0;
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
        } else if (a == "--final-screenshot" && hasValue) {
            options.finalScreenshot = args[++i];
        } else if (a == "--arena" && hasValue) {
            arena = args[++i];
            std::string why;
            if (!ba::SelectArena(arena, &why)) {
                err << "buffarena: " << why << "\n";
                return 2;
            }
        } else {
            err << "buffarena: unknown option \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }

    std::string reason;
    if (!ba::sdl::DisplayAvailable(&reason)) {
        err << "buffarena: " << reason << "; playing one headless match instead.\n"
            << "For pictures of the game, try: buffarena screenshot --seed 1 --at 30 --out match.png\n";
        return ba::RunSimCommand({"--matches", "1", "--arena", arena}, out, err);
    }

    eng::Engine engine;
    ba::GameBoot boot;
    if (!boot.Start(engine, {})) return 1;
    return ba::sdl::RunWindow(engine, options);
}

}  // namespace app
