#include <ostream>

#include "app/command.h"

namespace app {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {};
    return commands;
}

int RunDefault(const Args&, std::ostream&, std::ostream& err) {
    err << "buffarena: nothing to run yet\n";
    return 1;
}

}  // namespace app
