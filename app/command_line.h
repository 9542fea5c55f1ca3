#pragma once
// The one parser of buffarena's command line (CLI11): every command, its
// options and their checks are declared here, and --help, the completion
// scripts and the manual page are all generated from these declarations.
//
// Global options (--data-dir, -h/--help, --version, and --seed where it
// applies) are accepted before or after the command; every option takes its
// value as --opt=value or --opt value; when an option is given twice the
// later one counts.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/invocation.h"

namespace CLI {
class App;
}

namespace app {

class CommandLine {
public:
    CommandLine();
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Parses the words after the program's name (once per CommandLine).
    // Returns the exit code when the run ends here: 0 after --help or
    // --version (printed on out), 2 for bad usage (the message on err);
    // nothing when invocation() is to be carried out.
    std::optional<int> Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    const Invocation& invocation() const { return invocation_; }
    // The declared commands and options, for the completion scripts and the manual page.
    const CLI::App& root() const { return *root_; }

private:
    struct Globals;
    void AddGlobals(CLI::App& node, bool seed, const std::string& dataDirHelp);
    void DeclareGame();
    void DeclareSim();
    void DeclareBalance();
    void DeclareReplay();
    void DeclareScreenshot();
    void DeclareSave();
    void DeclareConsole();
    void DeclareJoypadDemo();
    void DeclareCompletion();
    void DeclareHelp();
    void OfferCompletionValues();
    int Help(std::ostream& out, std::ostream& err) const;
    // The command's path under the root of the deepest command given ("save dump").
    std::vector<const CLI::App*> GivenChain() const;
    // Checks across options and fills the invocation; the problem, if any.
    std::string Finish();
    int UsageError(const std::string& message, std::ostream& err) const;
    // The usage error for a word no command took: an unknown option or
    // command (with the nearest known one), or an argument too many.
    int Unexpected(const std::string& word, std::ostream& err) const;

    std::unique_ptr<CLI::App> root_;
    std::vector<std::unique_ptr<Globals>> globals_;
    Invocation invocation_;
    bool manPage_ = false;
    CLI::App* help_ = nullptr;            // the help command
    std::vector<std::string> helpWords_;  // its COMMAND words
    std::string sizeText_;                // the game's --size
    std::string screenshotSize_;          // screenshot's --size
    std::string playerMode_ = "bot";
    std::string simControl_;  // empty: as the settings say
    std::string balanceControl_ = "glide";
    std::string balanceRanks_ = "0-5";
    std::string balancePolicies_ = "bot,idle,bot-no-nuke";
    std::string balanceShard_;        // "I/N" or "auto"
    int balanceShardCount_ = 0;       // --shard-count; 0: not given
    std::string balanceReplayCells_;  // --replay-cells
    struct SaveFiles {
        std::string word;    // FILE given as an argument
        std::string option;  // --file PATH
    } saveFiles_[2];         // dump, write
};

// The version line --version prints.
std::string VersionText();
// VersionText, then the commit, the build type and the optional features, a line each.
std::string LongVersionText();

}  // namespace app
