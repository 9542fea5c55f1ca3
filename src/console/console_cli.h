#pragma once
// `buffarena console`: developer-console command lines without the game's
// window. Each line runs through the console and the rows it produced are
// printed, one per line, as "<kind>: <text>": plain text, the row's
// rich-text tags removed unless markup is set (a line break inside a row is
// written as "\n").
//
// The command line's parser fills the options. The lines come from --exec
// options, in order; without any, from a line source: a person at the
// terminal prompt, or standard input, one command per line. --log FILE also
// writes every row of the run (those of the start included) to FILE in the
// same form, as they come.
//
// Exit codes: 0 every line ran, 1 some line produced an error row (or the
// log could not be written). A person's session at the prompt ends with 0
// whatever was typed.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace ba {

class Console;

struct ConsoleCommandOptions {
    std::vector<std::string> lines;  // --exec, run in order
    std::string logFile;             // --log; empty: none
    bool markup = false;             // --markup: rows keep their rich-text tags
};

// Where the lines come from when no --exec is given.
class ConsoleLineSource {
public:
    virtual ~ConsoleLineSource() = default;
    // The next line, without its line break; false at the end of the input.
    // console is the one the line will run in (for completion and history).
    virtual bool Next(Console& console, std::string& line) = 0;
    // A person types the lines: they go into the console's history, which is
    // kept, and the rows are printed for reading rather than for a program.
    virtual bool interactive() const { return false; }
    // The rows of a person's session may carry terminal colours.
    virtual bool colourRows() const { return false; }
};

// Lines of a stream, one command per line (a "\r" before the "\n" dropped).
class StreamLines final : public ConsoleLineSource {
public:
    explicit StreamLines(std::istream& in) : in_(in) {}
    bool Next(Console& console, std::string& line) override;

private:
    std::istream& in_;
};

// prepare is called once the headless engine and the console exist, before
// the first line (to build scenes, so that "ggv" reaches the game's types
// and their current values); its rows are not printed. When it returns false
// (having said why), no line runs and the exit code is 1. lines is used when
// options has none; without either nothing runs. Problems with the log go
// to err.
int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out, std::ostream& err,
                      const std::function<bool()>& prepare, ConsoleLineSource* lines);

// The --exec lines alone, problems on standard error.
int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out);
int RunConsoleCommand(const ConsoleCommandOptions& options, std::ostream& out, const std::function<bool()>& prepare);

// A row for a person at a terminal: the kind named only when it is not a
// plain message, the rich text's colours and bold as terminal escapes (none
// when color is false), the row's own line breaks kept and indented.
std::string TerminalRow(const std::string& text, const char* kind, bool isMessage, bool color);

}  // namespace ba
