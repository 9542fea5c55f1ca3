/*
 * Builds the text of --help by overriding pieces of CLI11's formatter. make_help puts the page
 * together in reading order, and the inherited make_positionals and make_groups come back to the
 * option overrides here for each line's value and description. The free functions Summary and
 * ValueName supply short texts that those overrides print.
 */
#include "app/help_formatter.h"

#include <sstream>

namespace app {

// The first argument is the key CLI11 looks a label up by, the second the words printed, so
// make_usage asks for "SUBCOMMAND" and prints COMMAND.
HelpFormatter::HelpFormatter() {
    label("Usage", "usage");
    label("OPTIONS", "[OPTIONS]");
    label("SUBCOMMAND", "COMMAND");
    label("Positionals", "Arguments");
    column_width(30);
}

std::string ValueName(const CLI::Option& opt) { return opt.get_type_size() == 0 ? std::string() : opt.get_type_name(); }

std::string Summary(const CLI::App& command) {
    const std::string& d = command.get_description();
    // With no newline, find gives npos and substr keeps the whole description.
    return d.substr(0, d.find('\n'));
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
    std::ostringstream out;
    CLI::detail::format_help(out, sub->get_name(), Summary(*sub), column_width_);
    return out.str();
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const {
    if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
    std::ostringstream out;
    out << make_usage(app, name);
    // A command's own help shows what it does at length where it says more
    // than its one-line summary.
    std::string description = app->get_description();
    // With "Plays.\n\nAt length", the search stops after the first line and the + 2 steps over
    // both newlines, leaving "At length"; the root has no parent and keeps everything.
    if (const auto details = description.find("\n\n"); app->get_parent() && details != std::string::npos)
        description = description.substr(details + 2);
    if (!description.empty()) out << "\n" << description << "\n";
    out << make_positionals(app) << make_groups(app, mode) << make_subcommands(app, mode);
    const std::string footer = make_footer(app);
    if (!footer.empty()) out << "\n" << footer;
    std::string text = out.str();
    // Searching again after each erase shrinks longer runs too: four newlines become three, then
    // two, which is one blank line.
    for (auto at = text.find("\n\n\n"); at != std::string::npos; at = text.find("\n\n\n")) text.erase(at, 1);
    return text;
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
    std::ostringstream out;
    out << get_label("Usage") << ": " << name;
    if (!app->get_options([](const CLI::Option* o) { return o->nonpositional(); }).empty())
        out << " " << get_label("OPTIONS");
    for (const CLI::Option* p : app->get_options([](const CLI::Option* o) { return o->get_positional(); })) {
        const std::string word = p->get_name(true, false);
        out << " " << (p->get_required() ? word : "[" + word + "]");
    }
    // An empty group is how CLI11 hides a subcommand, so a command with hidden ones alone shows no
    // COMMAND.
    if (!app->get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); }).empty()) {
        const bool optional = app->get_require_subcommand_min() == 0;
        out << " " << (optional ? "[" : "") << get_label("SUBCOMMAND") << (optional ? "]" : "");
    }
    out << "\n";
    return out.str();
}

std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
    std::string value = ValueName(*opt);
    if (value.empty()) return {};
    if (opt->get_positional()) return {};
    return " " + value;
}

std::string HelpFormatter::make_option_desc(const CLI::Option* opt) const {
    std::string desc = opt->get_description();
    if (opt->get_required() && !opt->get_positional()) desc += " (required)";
    if (!opt->get_default_str().empty()) desc += " (default " + opt->get_default_str() + ")";
    if (opt->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll && !opt->get_positional())
        desc += " (repeatable)";
    return desc;
}

}  // namespace app
