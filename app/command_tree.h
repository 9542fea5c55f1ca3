#pragma once
// Reading the declared commands back, for the completion scripts and the
// manual page: what each command offers and what kind of value each option
// takes, judged by the value's name in the help ("DIR", "FILE.png",
// "bot|idle").
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace app {

enum class ValueKind { None, Text, File, Folder, Choice };

ValueKind KindOf(const CLI::Option& opt);
// The words of a Choice value ("bot|idle" gives bot and idle, or what
// OfferValues gave the option).
std::vector<std::string> Choices(const CLI::Option& opt);
// Values the completion offers for an option whose value name does not list
// them ("R", "NAME", "LIST"); read when a script is made.
void OfferValues(const CLI::Option* opt, std::function<std::vector<std::string>()> values);
// Every spelling of an option ("-h", "--help").
std::vector<std::string> Spellings(const CLI::Option& opt);

// The options a command shows in its help (hidden ones left out), its
// arguments, and its commands, each in the order declared.
std::vector<const CLI::Option*> ShownOptions(const CLI::App& command);
std::vector<const CLI::Option*> Arguments(const CLI::App& command);
std::vector<const CLI::App*> Subcommands(const CLI::App& command);

// Every command under root, root first and each followed by its own, with
// the words that lead to it.
struct CommandPath {
    const CLI::App* command;
    std::vector<std::string> words;  // empty for the root
};
std::vector<CommandPath> AllCommands(const CLI::App& root);

}  // namespace app
