#pragma once
// One console command: its word, the parameter counts it accepts and its handler.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ba {

// Thrown by a handler that refuses its parameters; the console reports the
// message as an exception row and carries on.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Command {
public:
    using Action = std::function<void(const std::vector<std::string>& parameters)>;

    // trigger is stored in lower case, as the console matches lower-cased words.
    Command(std::string trigger, int minParameters, int maxParameters, Action action);

    // Runs action when the count fits, else logs the count error. A handler
    // that throws is reported in the log as an exception; nothing escapes.
    void ExecuteCommand(const std::vector<std::string>& parameters) const;

    std::string trigger;
    int minParameters = 0;
    int maxParameters = 0;
    Action action;
};

}  // namespace ba
