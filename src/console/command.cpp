/*
 * Runs a console command in a fixed order: parameter count, then presence of a handler, then the
 * handler itself, with failures reported through the log rather than returned. ConfirmedCommand
 * builds on this by wrapping a destructive action in a handler that demands a confirming word.
 */
#include "src/console/command.h"

#include "engine/core/log.h"
#include "src/console/console.h"
#include "src/console/console_text.h"

namespace ba {

Command::Command(const std::string& trigger_, int minParameters_, int maxParameters_, Action action_)
    : trigger(ToLowerText(trigger_)),
      minParameters(minParameters_),
      maxParameters(maxParameters_),
      action(std::move(action_)) {}

void Command::ExecuteCommand(const std::vector<std::string>& parameters) const {
    const std::string errorColor = Console::ErrorColor();
    // Made signed so that the comparisons with the int limits are signed too.
    const long n = static_cast<long>(parameters.size());
    if (n < minParameters || n > maxParameters) {
        // Equal limits get the shorter wording: with 2 and 2, three parameters give "requires
        // exactly 2 parameters".
        if (minParameters == maxParameters)
            eng::Log::Error(
                FormatText("<color={0}>ERROR: {1} requires exactly {2} parameter{3}</color>",
                           {errorColor, trigger, std::to_string(minParameters), minParameters >= 2 ? "s" : ""}));
        else
            eng::Log::Error(
                FormatText("<color={0}>ERROR: {1} requires between {2} and {3} parameters</color>",
                           {errorColor, trigger, std::to_string(minParameters), std::to_string(maxParameters)}));
        return;
    }
    if (!action) {
        eng::Log::Error(FormatText("<color={0}>ERROR: {1} has no handler</color>", {errorColor, trigger}));
        return;
    }
    try {
        action(parameters);
    } catch (const std::exception& e) {
        eng::Log::Exception(FormatText("<color={0}>ERROR: {1}</color>", {errorColor, e.what()}));
    } catch (...) { eng::Log::Exception(FormatText("<color={0}>ERROR: {1} failed</color>", {errorColor, trigger})); }
}

Command ConfirmedCommand(const std::string& trigger, const std::string& what, const std::function<void()>& run) {
    const std::string word = ToLowerText(trigger);
    // The lambda holds copies, since it outlives this call. With limits 0 and 1, a line such as
    // "<trigger> yes please" already fails the count check and never gets here.
    Command c(word, 0, 1, [word, what, run](const std::vector<std::string>& parameters) {
        if (parameters.empty()) {
            eng::Log::Warning(word + " " + what + "; to do it, type: " + word + " yes");
            return;
        }
        // Compared exactly, so "YES" is refused as well. The exception ends in ExecuteCommand's
        // catch, which logs its message, and run is not reached.
        if (parameters[0] != "yes")
            throw CommandError(word + ": only \"yes\" confirms (got \"" + parameters[0] + "\"); nothing was changed");
        run();
    });
    c.destructive = true;
    return c;
}

}  // namespace ba
