// `buffarena joypad-demo`: the touch joypad driven by a scripted finger, or,
// with --window, in a window (two joysticks and a button following the
// mouse, touches and the arrow keys).
#include <ostream>
#include <string>

#include "app/commands.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "platform/sdl/window.h"
#include "src/joypad/joypad_demo.h"

namespace app {

int RunJoypadDemoCommand(const JoypadDemoCommandOptions& options, std::ostream& out, std::ostream& err) {
    if (!options.window) return ba::RunJoypadDemo(options.scripted, out, err);
    std::string reason;
    if (!ba::sdl::DisplayAvailable(reason)) {
        err << "joypad-demo: " << reason << "; the scripted demo runs without --window\n";
        return 1;
    }
    eng::Engine engine;
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    ba::BuildJoypadDemo();
    ba::sdl::WindowOptions window;
    window.title = "Buff Arena - joypad demo";
    return ba::sdl::RunWindow(engine, window);
}

}  // namespace app
