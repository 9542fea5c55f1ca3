#include <ostream>

#include "app/command.h"
#include "src/joypad/joypad_demo.h"
#include "src/saver/save_cli.h"

namespace app {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"save", "inspect or craft a save file (dump as JSON)", &ba::RunSaveCommand},
        {"joypad-demo", "two joysticks and a button driven by touches, mouse and keys", &ba::RunJoypadDemo},
    };
    return commands;
}

int RunDefault(const Args&, std::ostream&, std::ostream& err) {
    err << "buffarena: nothing to run yet\n";
    return 1;
}

}  // namespace app
