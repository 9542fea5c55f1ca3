/*
 * Declares the program's commands and options with CLI11, parses the words into one Invocation and
 * words the help, version and error output. The constructor builds the tree of commands, whose
 * options write straight into invocation_ or into text members that need more work. Parse runs
 * CLI11 over that tree and turns its exceptions into output and an exit code; after a successful
 * parse Finish resolves the text members and checks the rules that span several options.
 * GivenChain, the path from the root to the deepest command given, is what the error texts, the
 * help and the choice of command rest on. Parse returns no value when the invocation is ready to
 * run.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>

#include <CLI/CLI.hpp>

#include "app/build_info.h"
#include "app/command_tree.h"
#include "app/help_formatter.h"
#include "app/option_values.h"
#include "engine/core/build_info.h"
#include "engine/core/engine.h"
#include "platform/headless/shard_choice.h"
#include "src/scenes/arena_catalog.h"

namespace app {

// The global options of one command, kept apart so that the one given last
// (the deepest command's) can win.
struct CommandLine::Globals {
    // Finish compares this with the commands actually given, to see whether these options count.
    CLI::App* node = nullptr;
    // CLI11 keeps a reference to this member and writes the parsed value through it, so a Globals
    // must stay where it is once bound. That is why globals_ holds pointers to them.
    std::string dataDir;
    CLI::Option* dataDirOption = nullptr;
    // Read only when the option was given, so this default does not override a seed given to a
    // command higher up.
    std::uint64_t seed = 1;
    // Stays null for a command that takes no seed of its own.
    CLI::Option* seedOption = nullptr;
};

namespace {

// Seeds may use the full 64-bit range.
constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint64_t>::max();

constexpr const char* kArenaHelp =
    "standard (the shipped arena) or a stress arena of assets/arenas, units-50 to units-1000";

constexpr const char* kRootDescription =
    "Buff Arena, a single-player arena battle game. With no command, opens the game in a\n"
    "window: drag the blue buff area with a finger or the mouse, tap the nuke button when\n"
    "it glows, F1 opens and closes the developer overlay. Without a display, plays one\n"
    "headless match instead and keeps its progress in the data folder.\n"
    "\n"
    "Global options (--data-dir, -h/--help, --version, and --seed where it applies) go\n"
    "before or after the command. Options take their value as --opt=value or --opt value;\n"
    "given twice, the later one counts. Data goes to standard output, messages to standard\n"
    "error.";

constexpr const char* kRootFooter =
    "Environment:\n"
    "  BUFFARENA_DATA_DIR    the data folder, when --data-dir is not given\n"
    "  BUFFARENA_SAVE_KEY    the save file's pass phrase (exactly 8 bytes), over the setting\n"
    "  BUFFARENA_ASSETS_DIR  the folder of the game's resources\n"
    "  BUFFARENA_FONT        a TrueType font for texts (BUFFARENA_FONT_BOLD: the bold one)\n"
    "  BUFFARENA_AD_MEDIATION_KEY  the ad-mediation SDK's key handed to the ad backend\n"
    "  BUFFARENA_ATTRIBUTION_TOKEN  the attribution SDK's app token\n"
    "  SDL_VIDEODRIVER       SDL's video driver (dummy or offscreen, named here: a window nobody sees)\n"
    "  DISPLAY, WAYLAND_DISPLAY  the display a window opens on; neither: headless\n"
    "  NO_COLOR              when set, the console's prompt prints its rows without colour\n"
    "  BUFFARENA_ANALYTICS_URL  an OpenTelemetry collector (OTLP/HTTP) for the analytics events:\n"
    "                        the game sends once the player agrees, sim and balance whenever set\n"
    "  BUFFARENA_LISTING_URL the game's store or listing page, opened for a review request\n"
    "\n"
    "Files in the data folder:\n"
    "  save.dat              the profile, encrypted\n"
    "  prefs.sqlite          stored preferences\n"
    "  services.jsonl        the calls to the simulated outside services\n"
    "  analytics-queue.json  analytics events waiting for the collector\n"
    "\n"
    "Exit codes:\n"
    "  0                     done\n"
    "  1                     failed (a file that cannot be read or written, a match without a winner)\n"
    "  2                     bad usage";

// The parent owns the new command; the pointer stays valid as long as the parent does. CLI11
// copies settings such as the formatter and the option defaults from the parent at this moment, so
// they have to be set on the parent first.
CLI::App* AddCommand(CLI::App& parent, const std::string& name, const std::string& summary) {
    CLI::App* c = parent.add_subcommand(name, summary);
    c->group("Commands");
    return c;
}

// What a command does beyond its one-line summary (the summary stays the
// first line, which the lists of commands show).
void Details(CLI::App& command, const std::string& text) {
    // Appends to the summary that AddCommand stored, so it has to run after it and once per
    // command.
    command.description(command.get_description() + "\n\n" + text);
}

}  // namespace

std::string VersionText() { return std::string("buffarena ") + eng::Application::version(); }

// The text printed by --version: the short version line, then commit, build type and features,
// with a word in place of an empty build type or feature list.
std::string LongVersionText() {
    const std::string features = build_info::kFeatures;
    return VersionText() + "\ncommit " + eng::BuildInfo::Commit() + "\nbuild " +
           (*build_info::kBuildType ? build_info::kBuildType : "unnamed") +
           "\nfeatures: " + (features.empty() ? "none" : features);
}

// The order matters: the formatter and option defaults come first because subcommands copy them
// when they are created, and the completion values come after the commands because they are found
// by walking the finished tree.
CommandLine::CommandLine() : root_(std::make_unique<CLI::App>(kRootDescription, "buffarena")) {
    root_->formatter(std::make_shared<HelpFormatter>());
    // CLI11 refuses a repeated single-value option by default; with this the later one counts.
    // Options meant to collect repeats, such as --exec, have to override it.
    root_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // No command at all is allowed and starts the game.
    root_->require_subcommand(0, 1);
    DeclareGame();
    DeclareSim();
    DeclareBalance();
    DeclareReplay();
    DeclareScreenshot();
    DeclareSave();
    DeclareConsole();
    DeclareJoypadDemo();
    DeclareCompletion();
    DeclareHelp();
    OfferCompletionValues();
    root_->footer(kRootFooter);  // after the commands, which would take it over otherwise
}

// Defined here because Globals is complete only in this file, and destroying the pointers in
// globals_ needs the complete type.
CommandLine::~CommandLine() = default;

// Gives node its own copy of the global options, which is what lets them stand before or after a
// command. Each copy has its own storage; Finish decides which one counts. A command's globals
// must be added before those of its subcommands, because Finish goes through them in that order.
void CommandLine::AddGlobals(CLI::App& node, bool seed, const std::string& dataDirHelp) {
    auto g = std::make_unique<Globals>();
    g->node = &node;
    // Set on each node anew, so that the flag has the same names and wording throughout.
    node.set_help_flag("-h,--help", "show this help and exit");
    node.set_version_flag("-V,--version", LongVersionText(),
                          "show the version, commit, build type and optional features, and exit");
    g->dataDirOption = node.add_option("--data-dir", g->dataDir, dataDirHelp)->type_name("DIR")->check(NotEmpty());
    if (seed)
        g->seedOption = node.add_option("--seed", g->seed, "the random seed; the same seed plays the same game")
                            ->type_name("S")
                            ->check(WholeNumber(0, kMaxSeed));
    // Moving the pointer leaves the Globals itself in place, so the references CLI11 holds remain
    // valid.
    globals_.push_back(std::move(g));
}

// The game has no command word, so its options sit on the root. CLI11 therefore also accepts them
// ahead of a command, and Finish turns away the ones that belong to the window.
void CommandLine::DeclareGame() {
    CLI::App& g = *root_;
    AddGlobals(g, true, "the folder of the profile, save file and records (default: the per-user folder)");
    g.add_option("--seconds", invocation_.game.window.quitAfterSeconds,
                 "close the window after S seconds (scripted runs)")
        ->type_name("S")
        ->check(Number(0, 86400, false));
    // Kept as text and split into width and height by Finish; an empty text leaves the
    // invocation's own size alone.
    g.add_option("--size", sizeText_, "the window's size in pixels (default: a portrait phone shape)")
        ->type_name("WxH")
        ->check(ScreenSize());
    g.add_option("--final-screenshot", invocation_.game.window.finalScreenshot, "write the last frame shown as a PNG")
        ->type_name("FILE.png")
        ->check(PngFile());
    g.add_option("--arena", invocation_.game.arena, kArenaHelp)
        ->type_name("NAME")
        ->check(ArenaName())
        ->capture_default_str();
    g.add_flag("--dev", invocation_.game.dev,
               "the developer overlay on (a Release build keeps it off unless the settings turn it on)");
    // An empty group name hides the option from the help.
    g.add_flag("--man-page", manPage_, "print this manual as a man page (roff) and exit")->group("");
}

// Most values go directly into invocation_.sim through references, so invocation_ has to outlive
// any parse. The player and control words are looked up in Finish.
void CommandLine::DeclareSim() {
    CLI::App& c = *AddCommand(*root_, "sim", "whole matches headless, the bot player against the AI");
    Details(c,
            "Plays whole matches headless at a fixed step of 1/30 s, the bot player against the AI,\n"
            "and prints one line per match and a summary; a progress bar on a terminal.");
    AddGlobals(c, true, "keep the profile in DIR (default: a fresh folder for this run)");
    ba::SimOptions& o = invocation_.sim;
    c.add_option("--matches", o.matches, "matches to play")
        ->type_name("N")
        ->check(WholeNumber(1, 100000))
        ->capture_default_str();
    // No default is shown from the variable, because without the option the saved rank applies.
    c.add_option("--rank", o.rank, "the player's rank at the start, 0 (Unranked) to 5 (Diamond) (default: as saved)")
        ->type_name("R")
        ->check(WholeNumber(0, 5));
    c.add_option("--player", playerMode_, "bot plays the player's side; idle: nobody does")
        ->type_name("bot|idle")
        ->check(OneOf("bot|idle"))
        ->capture_default_str();
    // Left empty when not given, which Finish takes as leaving the control mode to the settings.
    c.add_option("--control", simControl_, "how the player's drag moves the buff area (default: as the settings say)")
        ->type_name("glide|follow")
        ->check(OneOf("glide|follow"));
    c.add_option("--max-seconds", o.maxSeconds, "game seconds after which a match is called off (and the run fails)")
        ->type_name("T")
        ->check(Number(0, 86400, false))
        ->capture_default_str();
    // A dash means standard output. Finish refuses it for --json and --csv together, as two
    // reports would run into each other.
    c.add_option("--json", o.jsonFile, "also write the report as JSON (- for standard output)")
        ->type_name("FILE|-")
        ->check(NotEmpty());
    c.add_option("--csv", o.csvFile, "also write one row per match as CSV (- for standard output)")
        ->type_name("FILE|-")
        ->check(NotEmpty());
    c.add_option("--arena", o.arena, kArenaHelp)->type_name("NAME")->check(ArenaName())->capture_default_str();
    c.add_option("--replays", o.replaysDir, "write each match's replay into DIR (sim-<seed>-<match>.replay)")
        ->type_name("DIR")
        ->check(NotEmpty());
}

// Takes no seed of its own; the help explains that the recorded input stands in for the player.
void CommandLine::DeclareReplay() {
    CLI::App& c = *AddCommand(*root_, "replay", "a match played again from its replay file");
    Details(c,
            "Plays a replay (written by sim --replays or balance --replays) again, the recorded\n"
            "input in place of the player. In a window: Space pauses and resumes, 1, 2 and 4 set the\n"
            "speed, the left and right arrows seek 5 s back or on (by playing the run again, without\n"
            "drawing, to there), and a line at the top says the time, the speed and whether it is\n"
            "paused. With --check it plays headless and compares the match's outcome (winner, length,\n"
            "frames, a digest of every unit's state after every frame) with the recorded one.");
    c.footer(
        "Exit codes: 0 played as recorded (or the window closed), 1 another outcome, other tuning\n"
        "data than the replay's, or no display for the window, 2 bad usage or a file that is not a\n"
        "replay (or is damaged).");
    AddGlobals(c, false, "accepted for every command; the replay plays in a fresh folder of its own");
    // A required positional: CLI11 itself reports a missing file, and Parse words the message.
    c.add_option("FILE", invocation_.replay.file, "the replay")->type_name("FILE")->required();
    // Kept beside the replay options and not inside them, since it chooses between the window and
    // the headless run.
    c.add_flag("--check", invocation_.replayCheck, "play it headless and compare the outcome with the recorded one");
    c.add_option("--assets", invocation_.replay.assetsDir,
                 "the tuning folder it was played with (default: the game's own)")
        ->type_name("DIR")
        ->check(NotEmpty());
}

// The ranks, policies, control, shard and replay cells are bound to text members, because each
// needs parsing that Finish does; the remaining values go straight into invocation_.balance.
void CommandLine::DeclareBalance() {
    CLI::App& c = *AddCommand(*root_, "balance", "the balance lab: thousands of headless matches on every core");
    Details(c,
            "Plays --matches independent headless matches for every cell, a player's rank (--ranks)\n"
            "and a policy for the player's side (--policies), on --jobs workers, and prints per cell\n"
            "the win rate with its 95 % interval, draws, match lengths, nukes, units spawned and lost;\n"
            "with --progression, careers from a fresh profile; with --compare, the same cells with a\n"
            "second tuning folder and the differences, marked when significant. Each match has a seed\n"
            "of its own, derived from --seed, its cell and its index, and a fresh data folder: the\n"
            "results are the same for any --jobs. The speed goes to standard error at the end.\n"
            "\n"
            "Policies: bot drags the buff area over its units and taps the nuke when armed; idle never\n"
            "touches the screen; bot-no-nuke only drags; nuke-only only taps the nuke.");
    c.footer(
        "Exit codes: 0 done (draws are reported, not failures), 1 an output cannot be written or a\n"
        "match could not be played, 2 bad usage (an unknown policy, a bad rank range, a tuning folder\n"
        "the game cannot start from).");
    AddGlobals(c, true, "accepted for every command; each match plays in a fresh folder of its own");
    ba::BalanceOptions& o = invocation_.balance;
    // Checked here and parsed again in Finish with the same bounds, 0 to kLabTopRank. Change both
    // together.
    c.add_option("--ranks", balanceRanks_, "the player's ranks, one row of cells each, 0 (Unranked) to 5 (Diamond)")
        ->type_name("A-B")
        ->check(WholeRange(0, ba::kLabTopRank))
        ->capture_default_str();
    // Accepts ranks up to 6, while the --rank options of sim and screenshot stop at 5.
    c.add_option("--vs", o.opponentRank,
                 "every opponent of a cell at rank R (default: drawn by the matchmaking rules; careers always are)")
        ->type_name("R")
        ->check(WholeNumber(0, 6));
    // The allowed words come from ba::PolicyNames, the same source the completion values use, so a
    // new policy needs no change here.
    c.add_option("--policies", balancePolicies_, "who plays the player's side, one column of cells each")
        ->type_name("LIST")
        ->check(ListOf(ba::PolicyNames()))
        ->capture_default_str();
    c.add_option("--control", balanceControl_, "how the player's drag moves the buff area in every match")
        ->type_name("glide|follow")
        ->check(OneOf("glide|follow"))
        ->capture_default_str();
    c.add_option("--matches", o.matches, "matches per cell")
        ->type_name("N")
        ->check(WholeNumber(1, 100000))
        ->capture_default_str();
    c.add_option("--assets", o.assetsDir, "the tuning folder to play (default: the game's own resources)")
        ->type_name("DIR")
        ->check(NotEmpty());
    c.add_option("--compare", o.compareDir, "also play every cell with this tuning folder and print the differences")
        ->type_name("DIR")
        ->check(NotEmpty());
    c.add_option("--max-seconds", o.maxSeconds, "game seconds after which a match counts as a draw")
        ->type_name("T")
        ->check(Number(0, 86400, false))
        ->capture_default_str();
    c.add_option("--jobs", o.jobs, "matches played at once (default: one per core)")
        ->type_name("J")
        ->check(WholeNumber(1, 1024));
    c.add_option("--progression", o.progression, "also play N careers per policy from a fresh profile up to DIAMOND")
        ->type_name("N")
        ->check(WholeNumber(1, 10000));
    c.add_option("--progression-max", o.progressionMax, "matches a career may play before it is cut short")
        ->type_name("M")
        ->check(WholeNumber(1, 10000))
        ->capture_default_str();
    c.add_option("--json", o.jsonFile, "also write every cell and every match as JSON (- for standard output)")
        ->type_name("FILE|-")
        ->check(NotEmpty());
    c.add_option("--csv", o.csvFile, "also write one row per match as CSV (- for standard output)")
        ->type_name("FILE|-")
        ->check(NotEmpty());
    c.add_option("--plot", o.plotFile, "also draw win rates, match lengths and progression as a PNG")
        ->type_name("FILE.png")
        ->check(PngFile());
    c.add_option("--arena", o.arena, kArenaHelp)->type_name("NAME")->check(ArenaName())->capture_default_str();
    // Only emptiness is checked at this point. Finish has ResolveShard interpret the word, because
    // auto depends on the environment and on --shard-count.
    c.add_option("--shard", balanceShard_,
                 "play only shard I of N (I from 0) of the run's matches; auto: from SLURM_ARRAY_TASK_ID, "
                 "JOB_COMPLETION_INDEX or PARALLEL_SEQ")
        ->type_name("I/N|auto")
        ->check(NotEmpty());
    c.add_option("--shard-count", balanceShardCount_,
                 "with --shard auto: the number of shards (Kubernetes and GNU parallel do not say it)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000));
    c.add_option(
         "--resume", o.resumeFile,
         "a JSON report of this very run (stopped, or a shard's): its matches are kept, only the rest are played")
        ->type_name("FILE")
        ->check(NotEmpty());
    // Goes together with --replay-cells: Finish refuses one without the other.
    c.add_option("--replays", o.replaysDir, "write the replays of the matches of --replay-cells into DIR")
        ->type_name("DIR")
        ->check(NotEmpty());
    c.add_option(
         "--replay-cells", balanceReplayCells_,
         "with --replays: the cells whose matches to keep, as RANK:POLICY (a CSV row's rank and policy), or all")
        ->type_name("LIST")
        ->check(NotEmpty());
    c.add_flag("--progress", o.progressLines,
               "print a progress line every few seconds on standard error (a bar is drawn on a terminal anyway)");
    // Zero is allowed, so balance alone runs the lab, while balance merge runs the merge.
    c.require_subcommand(0, 1);

    CLI::App& m = *AddCommand(c, "merge", "the JSON reports of a run's shards as one run's tables and reports");
    Details(m,
            "Puts the JSON reports of every shard of one run (balance --shard I/N --json FILE) back\n"
            "together: the tables, JSON, CSV and plot are the bytes one unsharded run of the same\n"
            "options gives. Refuses reports of another build, tuning or options, a shard given twice,\n"
            "a missing or partial shard, and a shard that lacks matches, naming them.");
    m.footer("Exit codes: 0 merged, 1 the reports cannot be merged or an output cannot be written, 2 bad usage.");
    AddGlobals(m, false, "accepted for every command; unused here");
    // The merge has its own options object, so its --json, --csv and --plot are separate from
    // those of balance.
    ba::MergeOptions& mo = invocation_.balanceMerge;
    // Bound to a list, so it takes one or more files.
    m.add_option("FILE", mo.files, "the shards' JSON reports, in any order")->type_name("FILE")->required();
    m.add_option("--json", mo.jsonFile, "write the merged JSON report (- for standard output)")
        ->type_name("FILE|-")
        ->check(NotEmpty());
    m.add_option("--csv", mo.csvFile, "write the merged CSV table (- for standard output)")
        ->type_name("FILE|-")
        ->check(NotEmpty());
    m.add_option("--plot", mo.plotFile, "draw the merged plot as a PNG")->type_name("FILE.png")->check(PngFile());
}

void CommandLine::DeclareScreenshot() {
    CLI::App& c = *AddCommand(*root_, "screenshot", "a PNG of one frame of the game, headless");
    Details(c,
            "Plays headless at a fixed step, the bot player pressing the screens' buttons, dragging\n"
            "and tapping as a player would, and writes a PNG of one frame: the frame at a game time\n"
            "(--at) or the first one where a screen is fully shown (--screen).");
    AddGlobals(c, true, "play with the profile in DIR (default: a fresh folder for this run)");
    ScreenshotOptions& o = invocation_.screenshot;
    // Finish takes any value from 0 up as given, so time 0 is a valid choice and the unset value
    // has to be negative.
    c.add_option("--at", o.at, "the frame at that game time")->type_name("SECONDS")->check(Number(0, 900, true));
    // The list of screens stands twice, once for the help and once for the check; a new screen has
    // to be added to both.
    c.add_option("--screen", o.screen, "the first frame where that screen is fully shown")
        ->type_name("login|matchmaking|match|gameover|debugger|console")
        ->check(OneOf("login|matchmaking|match|gameover|debugger|console"));
    c.add_option("--out", o.out, "where to write the picture")->type_name("FILE.png")->check(PngFile())->required();
    // default_str changes only what the help shows. The size used without the option is the one in
    // ScreenshotOptions, so the two have to agree.
    c.add_option("--size", screenshotSize_, "the picture's size in pixels")
        ->type_name("WxH")
        ->check(ScreenSize())
        ->default_str("1080x1920");
    c.add_option("--rank", o.rank, "a profile of rank R, 0 to 5 (default: as saved)")
        ->type_name("R")
        ->check(WholeNumber(0, 5));
    c.add_option("--arena", o.arena, kArenaHelp)->type_name("NAME")->check(ArenaName())->capture_default_str();
    // One LINE per --exec, so a following word is not swallowed, and TakeAll in place of the
    // inherited TakeLast, so that repeated --exec options are all kept in order.
    c.add_option("--exec", o.lines, "with --screen console: a command line typed in first")
        ->type_name("LINE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    c.add_option("--search", o.search, "with --screen console: what is typed into the console's search")
        ->type_name("TEXT");
    c.add_flag("--collapse", o.collapse, "with --screen console: identical consecutive rows collapsed");
}

void CommandLine::DeclareSave() {
    CLI::App& save = *AddCommand(*root_, "save", "a save file as JSON, or one built from JSON");
    Details(save,
            "Reads and crafts save files for QA and player support. The pass phrase is the game's\n"
            "setting, or BUFFARENA_SAVE_KEY (exactly 8 bytes) when set; never an option.");
    // Exactly one of dump and write is required; Parse turns its absence into a message that names
    // them.
    save.require_subcommand(1);
    // The globals are added to save, dump and write alike, so --data-dir may stand after any of
    // the three words.
    AddGlobals(save, false, "the data folder whose save.dat is meant (default: the per-user folder)");
    const std::string folderHelp = "the data folder whose save.dat is meant (default: the per-user folder)";

    CLI::App& dump = *AddCommand(save, "dump", "print the save file as JSON");
    Details(dump,
            "Prints the save file as one JSON object with the members bool, byte, short, int, long,\n"
            "float, string, vector3, array and dictionary, each from full key (key_tag) to value,\n"
            "in the file's order.");
    AddGlobals(dump, false, folderHelp);
    // The file can come as a plain word or with --file. The two are stored apart, index 0 for dump
    // and 1 for write, so that Finish can notice when both were given.
    dump.add_option("FILE", saveFiles_[0].word, "the save file (default: save.dat in the data folder)")
        ->type_name("FILE");
    dump.add_option("--file", saveFiles_[0].option, "the save file, as FILE")->type_name("PATH")->check(NotEmpty());

    CLI::App& write = *AddCommand(save, "write", "build a save file from JSON");
    Details(write, "Builds a save file from JSON of the shape dump prints, replacing FILE.");
    AddGlobals(write, false, folderHelp);
    // CLI11 fills positionals in the order they are declared, so the JSON source has to come
    // before the save file. Swapping the two would make the first word the file that is replaced.
    write.add_option("JSON-FILE", invocation_.save.jsonFile, "the JSON to build the file from (- for standard input)")
        ->type_name("FILE")
        ->required();
    write.add_option("FILE", saveFiles_[1].word, "the save file (default: save.dat in the data folder)")
        ->type_name("FILE");
    write.add_option("--file", saveFiles_[1].option, "the save file, as FILE")->type_name("PATH")->check(NotEmpty());
}

void CommandLine::DeclareConsole() {
    CLI::App& c = *AddCommand(*root_, "console", "developer-console command lines, headless");
    Details(c,
            "Runs each LINE through the developer console against the loaded arena, in order, and\n"
            "prints the rows it produced, one per line, as \"<kind>: <text>\" (kinds: message,\n"
            "warning, error, assert, exception; plain text, line breaks written as \\n; --markup\n"
            "keeps the rows' rich-text tags).\n"
            "Without --exec: on a terminal, an interactive prompt (line editing, Up and Down for the\n"
            "history, Tab completes command and type names, Ctrl-D ends it); otherwise the lines of\n"
            "standard input, one command per line.\n"
            "Commands: ls (list the commands), sum A B (add two 32-bit integers), ggv TYPE (public\n"
            "static fields of a type, by its full name), clearsave and clearprefs (they say what\n"
            "they would delete; with \"yes\" they do it).");
    c.footer(
        "Exit codes: 0 every line ran, 1 a line produced an error row or the log could not be\n"
        "written, 2 bad usage; a session at the prompt ends with 0.");
    AddGlobals(c, false, "the data folder the arena reads (default: the per-user folder)");
    // As with screenshot --exec, TakeAll overrides the inherited TakeLast, so that each line given
    // is run and not just the last one.
    c.add_option("--exec", invocation_.console.lines, "a command line to run")
        ->type_name("LINE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    c.add_option("--log", invocation_.console.logFile, "also write every row of the run to FILE")
        ->type_name("FILE")
        ->check(NotEmpty());
    c.add_flag("--markup", invocation_.console.markup, "rows keep their rich-text tags (<color=...>, <size=...>)");
}

void CommandLine::DeclareJoypadDemo() {
    CLI::App& c = *AddCommand(*root_, "joypad-demo", "the touch joypad driven by a scripted finger");
    Details(c,
            "Runs the touch joypad demo headless: a scripted finger drags the left joystick, a\n"
            "second one the right joystick, a third taps the button, then the arrow keys take the\n"
            "left joystick; one line of values per frame. With --window: the demo in a window\n"
            "instead, to drag with the mouse or fingers (arrow keys or WASD for the left stick).");
    AddGlobals(c, false, "accepted for every command; the demo keeps no data");
    // The option is kept so that --window below can exclude it: a frame count applies to the
    // scripted run, and CLI11 reports an error when both are given.
    CLI::Option* frames = c.add_option("--frames", invocation_.joypad.scripted.frames, "frames to run")
                              ->type_name("N")
                              ->check(WholeNumber(1, 100000))
                              ->capture_default_str();
    c.add_flag("--window", invocation_.joypad.window, "open the interactive demo in a window")->excludes(frames);
}

void CommandLine::DeclareCompletion() {
    CLI::App& c = *AddCommand(*root_, "completion", "a shell completion script for buffarena");
    Details(c,
            "Prints a completion script for bash or zsh. Try: source <(buffarena completion bash),\n"
            "or for zsh: buffarena completion zsh > \"${fpath[1]}/_buffarena\".");
    AddGlobals(c, false, "accepted for every command; unused here");
    // OneOf admits just these two words, so the code that uses shell can rely on getting one of
    // them.
    c.add_option("SHELL", invocation_.shell, "the shell: bash or zsh")
        ->type_name("bash|zsh")
        ->check(OneOf("bash|zsh"))
        ->required();
}

namespace {
// Declared ahead because Help uses both before their definitions further down.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& names);
std::string PathOf(const std::vector<const CLI::App*>& chain);
}  // namespace

// Values the completion scripts offer where the value's name does not list them.
void CommandLine::OfferCompletionValues() {
    const auto ranks = [] { return std::vector<std::string>{"0", "1", "2", "3", "4", "5"}; };
    const auto arenas = [] {
        std::optional<eng::Engine> scratch;  // the assets are found through an engine
        // An engine is made only when none is current, and it lives until the names have been
        // collected.
        if (!eng::Engine::HasCurrent()) scratch.emplace();
        return ba::ArenaNames();
    };
    const auto policies = [] { return SplitList(ba::PolicyNames(',')); };
    // Options are matched by their first long name across the whole tree, so a command that gains
    // an --arena or --rank option gets these values without further code.
    for (const CommandPath& p : AllCommands(*root_))
        for (const CLI::Option* o : ShownOptions(*p.command)) {
            const std::vector<std::string>& names = o->get_lnames();
            // Positional arguments have no long name, and names[0] would not exist for them.
            if (names.empty()) continue;
            if (names[0] == "rank" || names[0] == "vs") OfferValues(o, ranks);
            else if (names[0] == "arena") OfferValues(o, arenas);
            else if (names[0] == "policies") OfferValues(o, policies);
        }
}

void CommandLine::DeclareHelp() {
    // Remembered because Parse asks whether help was the command given, and Help must not match it
    // as a topic.
    help_ = AddCommand(*root_, "help", "the help of buffarena or of one of its commands");
    Details(*help_, "buffarena help sim is buffarena sim --help; buffarena help save write that of save write.");
    // Only the help flag is added here, not the other globals.
    help_->set_help_flag("-h,--help", "show this help and exit");
    // A list, so that a path such as save write arrives as two words.
    help_->add_option("COMMAND", helpWords_, "the command (and its subcommand), as typed after buffarena")
        ->type_name("COMMAND");
}

// help COMMAND...: the help of the command the words name.
int CommandLine::Help(std::ostream& out, std::ostream& err) const {
    // Starts at the root and goes down one command per word. With no words it stays at the root
    // and prints the general help.
    std::vector<const CLI::App*> path{root_.get()};
    for (const std::string& word : helpWords_) {
        const CLI::App* next = nullptr;
        // Passing an empty filter lists the declared subcommands; the overload without an argument
        // would list only those given on the command line.
        for (const CLI::App* c : path.back()->get_subcommands({}))
            if (c->get_name() == word && c != help_) next = c;
        if (!next) {
            std::vector<std::string> names;
            for (const CLI::App* c : path.back()->get_subcommands({})) names.push_back(c->get_name());
            // substr(10) drops "buffarena " from the path, so "buffarena save" becomes "save". The
            // root's path is just nine characters and substr would throw, which is why a path of
            // size 1 is handled apart.
            return UsageError(std::string(path.size() == 1 ? "no command \"" : "no subcommand \"") + word + "\"" +
                                  (path.size() == 1 ? "" : " of " + PathOf(path).substr(10)) + DidYouMean(word, names),
                              err);
        }
        path.push_back(next);
    }
    // The formatter itself: App::help() of the root would show the help of
    // the command given, help.
    out << (path.size() == 1 ? root_->get_formatter()->make_help(root_.get(), "buffarena", CLI::AppFormatMode::Normal)
                             : path.back()->help(PathOf({path.begin(), path.end() - 1})));
    return 0;
}

// Follows the parsed commands down from the root: "buffarena save dump" gives the root, save and
// dump. It is also used after a parse that threw, where it ends at the last command CLI11 had
// recognised. The result always holds at least the root, so back() is valid.
std::vector<const CLI::App*> CommandLine::GivenChain() const {
    std::vector<const CLI::App*> chain{root_.get()};
    for (;;) {
        // At most one subcommand is allowed per level, so the first is the only one.
        const std::vector<CLI::App*> given = chain.back()->get_subcommands();
        if (given.empty()) return chain;
        chain.push_back(given.front());
    }
}

namespace {

std::string PathOf(const std::vector<const CLI::App*>& chain) {
    // The loop starts at index 1 because this literal already stands for the root; a chain of just
    // the root gives "buffarena".
    std::string path = "buffarena";
    for (std::size_t i = 1; i < chain.size(); ++i) path += " " + chain[i]->get_name();
    return path;
}

}  // namespace

// Names the deepest command given, so that the hint leads to the help that fits. Callers return
// its result, the exit code for bad usage, directly.
int CommandLine::UsageError(const std::string& message, std::ostream& err) const {
    const std::string path = PathOf(GivenChain());
    err << path << ": " << message << "\n"
        << "Try \"" << path << " --help\".\n";
    return 2;
}

// Runs after a successful parse and completes invocation_. It returns the text of the first
// problem it finds, or an empty string; on a problem the invocation may be only partly filled and
// must not be run.
std::string CommandLine::Finish() {
    const std::vector<const CLI::App*> chain = GivenChain();
    const std::string name = chain.size() > 1 ? PathOf(chain).substr(10) : std::string();
    Invocation& inv = invocation_;

    // Which command, and the global options: the deepest given wins.
    static const std::pair<const char*, Command> kCommands[] = {{"sim", Command::Sim},
                                                                {"balance", Command::Balance},
                                                                {"screenshot", Command::Screenshot},
                                                                {"save", Command::Save},
                                                                {"console", Command::Console},
                                                                {"joypad-demo", Command::JoypadDemo},
                                                                {"completion", Command::Completion},
                                                                {"replay", Command::Replay}};
    // Applies when no command was given; the loop below replaces it otherwise.
    inv.command = manPage_ ? Command::ManPage : Command::Game;
    for (const auto& [word, command] : kCommands)
        if (chain.size() > 1 && chain[1]->get_name() == word) inv.command = command;
    // The table knows only first-level words, so the nested merge is told apart here.
    if (inv.command == Command::Balance && chain.size() > 2 && chain[2]->get_name() == "merge")
        inv.command = Command::BalanceMerge;
    // Optional, so that a seed of 1 given by the user differs from no seed at all.
    std::optional<std::uint64_t> seed;
    // globals_ lists a command before its subcommands, so a later match in the chain overwrites an
    // earlier one: "--seed 1 sim --seed 2" ends with 2.
    for (const auto& g : globals_) {
        bool inChain = false;
        for (const CLI::App* a : chain) inChain = inChain || a == g->node;
        if (!inChain) continue;
        // The count is tested so that an option left out at a deeper level does not wipe the value
        // given at a higher one.
        if (g->dataDirOption->count() > 0) inv.dataDir = g->dataDir;
        if (g->seedOption && g->seedOption->count() > 0) seed = g->seed;
    }
    // The environment comes second to the option, and an empty variable counts as unset.
    if (inv.dataDir.empty())
        if (const char* env = std::getenv("BUFFARENA_DATA_DIR"); env && *env) inv.dataDir = env;

    const bool seedApplies = inv.command == Command::Game || inv.command == Command::Sim ||
                             inv.command == Command::Balance || inv.command == Command::Screenshot;
    // The root accepts --seed ahead of any command, so "--seed 3 console" gets through the parser
    // and is refused here.
    if (seed && !seedApplies) return "--seed does not apply to " + name;
    const std::uint64_t seedValue = seed.value_or(1);
    if (inv.command != Command::Game && inv.command != Command::ManPage) {
        // These names have to match the options in DeclareGame, since get_option throws for a name
        // it does not know.
        for (const char* windowOnly : {"--seconds", "--size", "--final-screenshot", "--dev"})
            if (root_->get_option(windowOnly)->count() > 0)
                return std::string(windowOnly) + " is an option of the game window, not of " + name;
    }

    switch (inv.command) {
        case Command::Game:
            // Assigned only when given, so the game keeps its own default; the headless commands
            // below take 1 instead.
            if (seed) inv.game.seed = seedValue;
            // The ScreenSize check already accepted the text, so the result of parsing it again is
            // not tested.
            if (!sizeText_.empty()) ParseScreenSize(sizeText_, inv.game.window.width, inv.game.window.height);
            break;
        case Command::Sim:
            inv.sim.seed = seedValue;
            inv.sim.player = ba::PolicyNamed(playerMode_).value_or(ba::PlayerPolicy::Bot);
            // Without the option the field is left as it was, and the settings decide.
            if (!simControl_.empty()) inv.sim.control = ba::ControlModeNamed(simControl_);
            inv.sim.dataDir = inv.dataDir;
            if (inv.sim.jsonFile == "-" && inv.sim.csvFile == "-") return "--json and --csv cannot both be -";
            break;
        case Command::Balance: {
            ba::BalanceOptions& b = inv.balance;
            b.seed = seedValue;
            ParseWholeRange(balanceRanks_, 0, ba::kLabTopRank, b.rankMin, b.rankMax);
            b.control = ba::ControlModeNamed(balanceControl_).value_or(ba::ControlMode::Glide);
            // The list replaces the policies the options start with and does not add to them. The
            // order typed is kept, and the plot uses it to place the series.
            b.policies.clear();
            for (const std::string& word : SplitList(balancePolicies_))
                if (const auto policy = ba::PolicyNamed(word)) b.policies.push_back(*policy);
            if (b.jsonFile == "-" && b.csvFile == "-") return "--json and --csv cannot both be -";
            if (!balanceShard_.empty()) {
                std::string why;
                // The environment lookup is passed in as a function; on failure the reason comes
                // back in why and becomes the usage error.
                if (!ba::ResolveShard(balanceShard_, balanceShardCount_, std::getenv, b.shardIndex, b.shardCount, why))
                    return why;
            } else if (balanceShardCount_ > 0) {
                // A count on its own has nothing to apply to.
                return "--shard-count goes with --shard auto";
            }
            // True when exactly one of the two is empty.
            if (b.replaysDir.empty() != balanceReplayCells_.empty()) return "--replays and --replay-cells go together";
            for (const std::string& cell : SplitList(balanceReplayCells_)) {
                if (cell == "all") {
                    // Rank -1 stands for every cell; a rank typed by the user starts at 0, so the
                    // two cannot be confused.
                    b.replayCells.push_back({-1, ba::PlayerPolicy::Bot});
                    continue;
                }
                const std::size_t colon = cell.find(':');
                int rank = 0;
                const auto policy = colon == std::string::npos ? std::nullopt : ba::PolicyNamed(cell.substr(colon + 1));
                // "2:bot" splits at index 1 into rank 2 and policy bot. Without a colon the policy
                // is nullopt and the test stops before the rank is parsed. A single rank is read
                // as a range whose two ends go into the same variable.
                if (!policy || !ParseWholeRange(cell.substr(0, colon), 0, ba::kLabTopRank, rank, rank))
                    return "--replay-cells: wants RANK:POLICY (as 2:bot) or all, not \"" + cell + "\"";
                b.replayCells.push_back({rank, *policy});
            }
            break;
        }
        case Command::Replay: break;  // a window, or headless with --check
        case Command::BalanceMerge: {
            const ba::MergeOptions& m = inv.balanceMerge;
            if (m.jsonFile == "-" && m.csvFile == "-") return "--json and --csv cannot both be -";
            break;
        }
        case Command::Screenshot: {
            ScreenshotOptions& s = inv.screenshot;
            s.seed = seedValue;
            // Compares "time given" with "screen given": both or neither makes the sides equal and
            // is refused, exactly one lets it pass.
            if ((s.at >= 0) == !s.screen.empty()) return "give exactly one of --at and --screen";
            if (!screenshotSize_.empty()) ParseScreenSize(screenshotSize_, s.width, s.height);
            // The command is screenshot, so chain[1] exists and is its node.
            const CLI::App& shot = *chain[1];
            // Counts the options and does not look at their text, so an empty --search still
            // counts as given.
            const bool consoleOptions =
                shot.get_option("--exec")->count() > 0 || shot.get_option("--search")->count() > 0 || s.collapse;
            if (consoleOptions && s.screen != "console")
                return "--exec, --search and --collapse go with --screen console";
            break;
        }
        case Command::Save: {
            // save requires a subcommand, so after a successful parse anything other than dump is
            // write.
            const bool dump = chain.size() > 2 && chain[2]->get_name() == "dump";
            inv.save.verb = dump ? ba::SaveCommandOptions::Verb::Dump : ba::SaveCommandOptions::Verb::Write;
            const SaveFiles& files = saveFiles_[dump ? 0 : 1];
            if (!files.word.empty() && !files.option.empty()) return "give the save file once: as FILE or as --file";
            // When neither form was used this stays empty, which the help describes as save.dat in
            // the data folder.
            inv.save.file = files.word.empty() ? files.option : files.word;
            break;
        }
        case Command::Console:
        case Command::JoypadDemo:
        case Command::Completion:
        case Command::ManPage: break;
    }
    return {};
}

namespace {

// Edits (insertions, deletions, changes, swaps of neighbours) from a to b.
std::size_t Distance(std::string_view a, std::string_view b) {
    // d[i][j] is the number of edits that turn the first i letters of a into the first j of b. Row
    // and column 0 stand for an empty prefix, which costs one edit per letter.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Two neighbours that changed places cost one edit in place of two: "smi" to "sim" is
            // 1, from d[1][1] + 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// " (did you mean "x"?)" for the nearest of names within two edits (a third
// of the word's length at most), or nothing.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& names) {
    std::string best;
    // The limit is 1 edit for words of up to five letters and 2 for longer ones, so that short
    // words do not attract unrelated suggestions.
    std::size_t bestDistance = std::min<std::size_t>(2, std::max<std::size_t>(1, word.size() / 3));
    for (const std::string& n : names) {
        const std::size_t d = Distance(word, n);
        // An exact match is passed over, since suggesting the very word typed would not help. The
        // first name within the limit is taken, then only a strictly nearer one, so ties go to the
        // earlier name.
        if (d > 0 && d <= bestDistance && (best.empty() || d < bestDistance)) {
            best = n;
            bestDistance = d;
        }
    }
    return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

// Every option word of node and of the commands above it ("--seed", "-h").
std::vector<std::string> OptionWords(const std::vector<const CLI::App*>& chain) {
    // Takes in the commands above as well, because their options may be the ones meant.
    std::vector<std::string> words;
    for (const CLI::App* node : chain)
        for (const CLI::Option* o : node->get_options()) {
            // CLI11 stores the names without dashes. They are put back so that the distance is
            // measured against the word as typed.
            for (const std::string& l : o->get_lnames()) words.push_back("--" + l);
            for (const std::string& s : o->get_snames()) words.push_back("-" + s);
        }
    return words;
}

std::vector<std::string> CommandWords(const CLI::App& node) {
    std::vector<std::string> words;
    for (const CLI::App* c : node.get_subcommands({})) words.push_back(c->get_name());
    return words;
}

}  // namespace

// Sorts a word nobody took into one of three messages: an unknown option, a mistyped command where
// the deepest command has subcommands, or an argument too many.
int CommandLine::Unexpected(const std::string& word, std::ostream& err) const {
    const std::vector<const CLI::App*> chain = GivenChain();
    const CLI::App* node = chain.back();
    // A lone dash is not an option; it is the usual word for standard input or output.
    if (word.rfind('-', 0) == 0 && word.size() > 1) {
        // Cuts off a value, so "--sed=4" is compared as "--sed" and leads to --seed. Without an
        // equals sign find gives npos and the whole word stays.
        const std::string bare = word.substr(0, word.find('='));
        return UsageError("unknown option \"" + bare + "\"" + DidYouMean(bare, OptionWords(chain)), err);
    }
    if (!node->get_subcommands({}).empty())
        return UsageError("unknown command \"" + word + "\"" + DidYouMean(word, CommandWords(*node)), err);
    return UsageError("unexpected argument \"" + word + "\"", err);
}

// Returns the exit code when the command line is already dealt with, by help, version or an error,
// and nullopt when invocation() is to be run. args must not include the program's name, as CLI11
// takes each word of a list as an argument.
std::optional<int> CommandLine::Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // "--" ends the options: the words after it are arguments, which only a
    // command that takes arguments (a file, a shell) may have.
    const auto dashes = std::find(args.begin(), args.end(), "--");
    const std::vector<std::string> afterDashes(dashes == args.end() ? args.end() : dashes + 1, args.end());
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes the words last first
    try {
        root_->parse(reversed);
        // Comes before Finish, whose table of commands does not contain help.
        if (help_->parsed()) return Help(out, err);
        if (!afterDashes.empty()) {
            const CLI::App* node = GivenChain().back();
            bool takesArguments = false;
            // One positional option is enough for the command to take words after the dashes.
            for (const CLI::Option* o : node->get_options()) takesArguments = takesArguments || o->get_positional();
            if (!takesArguments)
                return UsageError("unexpected argument \"" + afterDashes.front() + "\" after \"--\" (" +
                                      PathOf(GivenChain()) + " takes none)",
                                  err);
        }
    } catch (const CLI::CallForHelp&) {
        // ParseError is the base class of the three exceptions caught before it, so its handler
        // has to stay last; otherwise a request for help or the version would be reported as bad
        // usage.
        const std::vector<const CLI::App*> chain = GivenChain();
        // help() names a command after the path of its parent.
        out << (chain.size() == 1 ? root_->help() : chain.back()->help(PathOf({chain.begin(), chain.end() - 1})));
        return 0;
    } catch (const CLI::CallForVersion& v) {
        // CLI11 carries the version text in the exception's message.
        out << v.what() << "\n";
        return 0;
    } catch (const CLI::ExtrasError&) {
        // The first word no command took, wherever it stood: the deepest
        // command's leftovers first, then those of the commands above it.
        const std::vector<const CLI::App*> chain = GivenChain();
        std::string word;
        // remaining() without an argument gives one command's own leftovers, so the walk goes from
        // the deepest command up to the root.
        for (auto it = chain.rbegin(); it != chain.rend() && word.empty(); ++it)
            for (const std::string& w : (*it)->remaining())
                if (!w.empty() && w != "--") {
                    word = w;
                    break;
                }
        // As a last resort the root is asked for the leftovers of the whole tree at once.
        if (word.empty())
            for (const std::string& w : root_->remaining(true))
                if (!w.empty() && w != "--") {
                    word = w;
                    break;
                }
        // Compares by text: a word that also stands after the dashes is reported as such, without
        // a suggestion, because it was meant as an argument.
        if (std::find(afterDashes.begin(), afterDashes.end(), word) != afterDashes.end())
            return UsageError("unexpected argument \"" + word + "\" after \"--\"", err);
        return Unexpected(word, err);
    } catch (const CLI::ParseError& e) {
        const CLI::App* node = GivenChain().back();
        // The command wants a subcommand and got none, as with "buffarena save" alone.
        if (node->get_require_subcommand_min() > 0 && node->get_subcommands().empty()) {
            std::string names;
            for (const CLI::App* c : node->get_subcommands({})) names += (names.empty() ? "" : " or ") + c->get_name();
            const std::vector<std::string> extra = node->remaining();
            // A leftover word that does not begin with a dash is taken as a mistyped command:
            // "save dmp" suggests dump. If nothing is close, the message lists the choices, "dump
            // or write".
            if (!extra.empty() && extra.front().rfind('-', 0) != 0) {
                const std::string hint = DidYouMean(extra.front(), CommandWords(*node));
                return UsageError(
                    "unknown command \"" + extra.front() + "\"" + (hint.empty() ? " (give " + names + ")" : hint), err);
            }
            return UsageError("give a command: " + names, err);
        }
        // "--size: 1 required WxH missing" says it the parser's way.
        const std::string message = e.what();
        // Rewrites "--size: 1 required WxH missing" as "--size needs a value (WxH)". The 13 and 8
        // below are the lengths of ": 1 required " and " missing", so they change with those
        // texts.
        const auto colon = message.find(": 1 required ");
        // The exception type and both pieces of text have to fit; any other message goes out as
        // CLI11 wrote it. The length test comes first so that compare gets a valid start.
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && colon != std::string::npos && message.size() > 8 &&
            message.compare(message.size() - 8, 8, " missing") == 0) {
            const std::string value = message.substr(colon + 13, message.size() - 8 - colon - 13);
            return UsageError(message.substr(0, colon) + " needs a value (" + value + ")", err);
        }
        return UsageError(message, err);
    }
    // Reached only when CLI11 accepted the words and help was not asked for, which is the state
    // Finish relies on.
    const std::string problem = Finish();
    if (!problem.empty()) return UsageError(problem, err);
    return std::nullopt;
}

}  // namespace app
