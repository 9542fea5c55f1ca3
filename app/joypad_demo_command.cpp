// `buffarena joypad-demo`: the touch joypad in a window (two joysticks and a
// button following the mouse, touches and the arrow keys), or headless with
// a scripted finger when --frames is given or no display can be reached.
#include <algorithm>
#include <ostream>
#include <string>

#include "app/command.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "platform/sdl/window.h"
#include "src/joypad/joypad_demo.h"

namespace app {

int RunJoypadDemoCommand(const Args& args, std::ostream& out, std::ostream& err) {
    const bool scripted = std::find(args.begin(), args.end(), "--frames") != args.end();
    const bool help = std::find(args.begin(), args.end(), "--help") != args.end();
    if (help) {
        out << "usage: buffarena joypad-demo [--frames N]\n"
               "With a display: a window with two joysticks and a button; drag them with\n"
               "the mouse or fingers, or use the arrow keys / WASD for the left one.\n"
               "With --frames N (or no display): the headless run below.\n\n";
        return ba::RunJoypadDemo(args, out, err);
    }
    std::string reason;
    if (scripted || !ba::sdl::DisplayAvailable(&reason)) {
        if (!scripted) err << "joypad-demo: " << reason << "; running the scripted demo instead\n";
        return ba::RunJoypadDemo(args, out, err);
    }
    if (!args.empty()) {
        err << "joypad-demo: unknown option \"" << args.front() << "\"\n";
        return 2;
    }
    eng::Engine engine;
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    ba::BuildJoypadDemo();
    ba::sdl::WindowOptions options;
    options.title = "Buff Arena - joypad demo";
    return ba::sdl::RunWindow(engine, options);
}

}  // namespace app
