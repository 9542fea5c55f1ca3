/*
 * Reads a declared CLI11 command tree back as plain lists: commands, options, arguments and the
 * values they take. AllCommands walks the tree through Subcommands, so both skip the same hidden
 * commands. KindOf and Choices consult one shared table filled by OfferValues, so values must be
 * offered before either is asked.
 */
#include "app/command_tree.h"

#include <map>
#include <sstream>

#include "app/help_formatter.h"

namespace app {

namespace {

// Keyed by the option's address, and entries are never removed, so an option should outlive its
// lookups.
std::map<const CLI::Option*, std::function<std::vector<std::string>()>>& Offered() {
    static std::map<const CLI::Option*, std::function<std::vector<std::string>()>> offered;
    return offered;
}

}  // namespace

void OfferValues(const CLI::Option* opt, std::function<std::vector<std::string>()> values) {
    Offered()[opt] = std::move(values);
}

ValueKind KindOf(const CLI::Option& opt) {
    // Offered values win over whatever the value name suggests.
    if (Offered().count(&opt)) return ValueKind::Choice;
    const std::string v = ValueName(opt);
    if (v.empty()) return ValueKind::None;
    // The order decides mixed names: "FILE|-" is a File, since the bar is tested last.
    if (v.find("DIR") != std::string::npos) return ValueKind::Folder;
    if (v.find("FILE") != std::string::npos || v.find("PATH") != std::string::npos) return ValueKind::File;
    if (v.find('|') != std::string::npos) return ValueKind::Choice;
    return ValueKind::Text;
}

std::vector<std::string> Choices(const CLI::Option& opt) {
    // The function runs on each call, so the list is never cached.
    if (auto it = Offered().find(&opt); it != Offered().end()) return it->second();
    std::vector<std::string> words;
    std::istringstream in(ValueName(opt));
    // "a|b" gives a and b; a name without a bar comes back whole, an empty one gives nothing.
    for (std::string w; std::getline(in, w, '|');) words.push_back(w);
    return words;
}

std::vector<std::string> Spellings(const CLI::Option& opt) {
    std::vector<std::string> names;
    for (const std::string& s : opt.get_snames()) names.push_back("-" + s);
    for (const std::string& l : opt.get_lnames()) names.push_back("--" + l);
    return names;
}

std::vector<const CLI::Option*> ShownOptions(const CLI::App& command) {
    // An empty group is how CLI11 hides an option.
    return command.get_options([](const CLI::Option* o) { return o->nonpositional() && !o->get_group().empty(); });
}

std::vector<const CLI::Option*> Arguments(const CLI::App& command) {
    return command.get_options([](const CLI::Option* o) { return o->get_positional(); });
}

std::vector<const CLI::App*> Subcommands(const CLI::App& command) {
    // CLI11's option groups are nameless subcommands, hence the name test.
    return command.get_subcommands([](const CLI::App* c) { return !c->get_name().empty() && !c->get_group().empty(); });
}

namespace {

void Collect(const CLI::App& command, const std::vector<std::string>& words, std::vector<CommandPath>& all) {
    // A parent precedes its subcommands; the root's words are empty.
    all.push_back({&command, words});
    for (const CLI::App* c : Subcommands(command)) {
        std::vector<std::string> below = words;
        below.push_back(c->get_name());
        Collect(*c, below, all);
    }
}

}  // namespace

std::vector<CommandPath> AllCommands(const CLI::App& root) {
    std::vector<CommandPath> all;
    Collect(root, {}, all);
    return all;
}

}  // namespace app
