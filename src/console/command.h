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
    Command(const std::string& trigger, int minParameters, int maxParameters, Action action);

    // Runs action when the count fits, else logs the count error. A handler
    // that throws is reported in the log as an exception; nothing escapes.
    void ExecuteCommand(const std::vector<std::string>& parameters) const;

    std::string trigger;
    int minParameters = 0;
    int maxParameters = 0;
    Action action;
    // Destroys data: the console keeps its confirmed lines out of the history.
    bool destructive = false;
};

// A command that destroys data. Alone it only says what it would destroy and
// how to confirm ("<trigger> yes"); with the single word "yes" it runs run;
// any other word is refused and nothing happens. what names the loss, e.g.
// "deletes save.dat and empties the profile".
Command ConfirmedCommand(const std::string& trigger, const std::string& what, const std::function<void()>& run);

}  // namespace ba
