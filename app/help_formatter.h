#pragma once
// How every command's --help reads: the usage line first, then what the
// command does, its arguments and options (one line each: the name, the kind
// of value, what it does, its default), its commands and its closing notes.
#include <CLI/CLI.hpp>

namespace app {

class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter();
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_option_opts(const CLI::Option* opt) const override;
    std::string make_option_desc(const CLI::Option* opt) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
};

// A command's one-line summary: the first line of its description.
std::string Summary(const CLI::App& command);

// The kind of value an option or argument takes as its help shows it ("S",
// "FILE.png", "bot|idle"); empty for a flag.
std::string ValueName(const CLI::Option& opt);

}  // namespace app
