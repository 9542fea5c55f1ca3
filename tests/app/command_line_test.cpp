/*
 * Feeds argument lists to app::CommandLine and checks the three things that come back: an exit
 * code or none, the text on the two streams, and the filled-in invocation. No command is run; a
 * parse without an exit code means the invocation is ready to be run. The tests go from help and
 * version, through refused usage, to global options, the environment variable and the options of
 * single commands. The fixture keeps BUFFARENA_DATA_DIR out of the way, since it would change the
 * data folder the tests expect.
 */
#include "app/command_line.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one parse left behind, gathered in one value so that a test can check the exit code, both
// streams and the options together. The invocation is worth reading for its options only when code
// is empty.
struct Parsed {
    std::optional<int> code;  // none: the invocation is to run
    std::string out, err;
    app::Invocation invocation;
};

// Uses a new CommandLine and new streams on each call, so nothing given in one parse can show up
// in the next. The invocation is copied out before the parser goes out of scope, and it is copied
// even when the parse ended with an exit code.
Parsed Parse(const std::vector<std::string>& args) {
    app::CommandLine line;
    std::ostringstream out, err;
    Parsed p;
    p.code = line.Parse(args, out, err);
    p.out = out.str();
    p.err = err.str();
    p.invocation = line.invocation();
    return p;
}

// Joins with single spaces and adds no quotes, so an argument that itself holds a space cannot be
// told from two. That is enough for failure messages and for the command paths built in the help
// test.
std::string Joined(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

// The environment belongs to the whole process, so a value set by one test would reach the tests
// after it. Tests that parse arguments with a default data folder need this fixture rather than a
// plain TEST.
class CommandLineTest : public ::testing::Test {
protected:
    // Drops a value inherited from the shell that started the tests; without this, the rows
    // expecting an empty data folder would depend on the machine.
    void SetUp() override { ::unsetenv("BUFFARENA_DATA_DIR"); }
    // Runs even when a failed ASSERT left the test early, which a clean-up at the end of the test
    // body would not.
    void TearDown() override { ::unsetenv("BUFFARENA_DATA_DIR"); }
};

// Every command's --help and -h print its usage on standard output, and
// every command answers --version.
TEST_F(CommandLineTest, EveryCommandHasHelpAndVersion) {
    // The empty entry stands for the program without a command. Subcommands are listed as two
    // words beside their parent, because "save" alone has a usage text of its own. A new command
    // has to be added here by hand to be covered.
    const std::vector<std::vector<std::string>> commands = {
        {},          {"sim"},         {"balance"},   {"screenshot"}, {"save"}, {"save", "dump"}, {"save", "write"},
        {"console"}, {"joypad-demo"}, {"completion"}};
    for (const auto& words : commands) {
        // Gives the name the usage line must start with: {} becomes "buffarena" and {"save",
        // "dump"} becomes "buffarena save dump".
        const std::string path = "buffarena" + (words.empty() ? "" : " " + Joined(words));
        for (const char* flag : {"--help", "-h"}) {
            std::vector<std::string> args = words;
            args.push_back(flag);
            const Parsed p = Parse(args);
            EXPECT_EQ(p.code, 0) << path << " " << flag;
            // rfind with position 0 can match only at the very start, so this is a "starts with"
            // test. The space closing the prefix makes sure the last word of the path has ended
            // there and is not the beginning of a longer one.
            EXPECT_EQ(p.out.rfind("usage: " + path + " ", 0), 0u) << path << " " << flag << ":\n" << p.out;
            EXPECT_EQ(p.err, "");
        }
        for (const char* flag : {"--version", "-V"}) {
            std::vector<std::string> args = words;
            args.push_back(flag);
            const Parsed p = Parse(args);
            EXPECT_EQ(p.code, 0) << path;
            // The version must be followed directly by a line break and the commit line, so extra
            // text after the version number would fail here. The build and features lines are only
            // searched for, each at the start of a line, and their order is left open.
            EXPECT_EQ(p.out.rfind(std::string("buffarena ") + eng::Application::version() + "\ncommit ", 0), 0u)
                << path;
            EXPECT_NE(p.out.find("\nbuild "), std::string::npos) << p.out;
            EXPECT_NE(p.out.find("\nfeatures: "), std::string::npos) << p.out;
        }
    }
    // The help of a command is asked for with the global option before it, too.
    EXPECT_EQ(Parse({"--help", "sim"}).out.rfind("usage: buffarena sim ", 0), 0u);
}

// "help COMMAND..." prints what "COMMAND... --help" prints; "--" lets an
// argument that looks like an option through where a command takes one.
TEST_F(CommandLineTest, HelpIsACommandAndDashesEndTheOptions) {
    const std::vector<std::vector<std::string>> commands = {{}, {"sim"}, {"save"}, {"save", "write"}, {"completion"}};
    for (const auto& words : commands) {
        // The same words are put in two shapes: {"save", "write"} becomes "save write --help" and
        // "help save write". The empty entry compares "--help" alone with "help" alone.
        std::vector<std::string> asked = words, help = {"help"};
        asked.push_back("--help");
        help.insert(help.end(), words.begin(), words.end());
        const Parsed byFlag = Parse(asked), byCommand = Parse(help);
        EXPECT_EQ(byCommand.code, 0) << Joined(help);
        // Compares the two texts with each other only. That the text is the right one is pinned by
        // the previous test, which checks how the --help form begins.
        EXPECT_EQ(byCommand.out, byFlag.out) << Joined(help);
    }
    // The file name starts with a dash, so it would be read as an option if "--" did not come
    // before it. Having no exit code shows that the command was accepted and is to run.
    const Parsed dump = Parse({"save", "dump", "--", "-odd.dat"});
    EXPECT_EQ(dump.code, std::nullopt) << dump.err;
    EXPECT_EQ(dump.invocation.save.file, "-odd.dat");
}

// Bad usage exits with 2, a message naming the command and the problem on
// standard error, and where to look for the options; nothing on standard output.
TEST_F(CommandLineTest, BadUsageIsRefusedWithTwoAndSaysWhy) {
    // One refused command line. The command is expected twice in the message, as its opening and
    // in the closing hint, while says needs to be only a part of it, so the rest of the wording
    // can change freely.
    struct Case {
        std::vector<std::string> args;
        const char* command;  // the command the message is about
        const char* says;
    };
    // The command named is the one the words lead to, even if the bad option stands first:
    // "--size=360x640 sim" is reported by "buffarena sim". Many rows sit just past a limit: 80x160
    // is too narrow for the minimum width of 90, 18446744073709551616 is one more than 64 bits can
    // hold, and --at 901 is one above 900. An empty value as in "--data-dir=" counts as a missing
    // one. The plain name "png" is refused because it lacks the dot.
    const Case cases[] = {
        {{"dance"}, "buffarena", "unknown command \"dance\""},
        {{"--fullscreen"}, "buffarena", "unknown option \"--fullscreen\""},
        {{"--size"}, "buffarena", "--size needs a value (WxH)"},
        {{"--size", "100"}, "buffarena", "--size: wants WxH"},
        {{"--size", "80x160"}, "buffarena", "from 90x160 to 8192x8192"},
        {{"--seconds", "0"}, "buffarena", "--seconds: wants a number above 0"},
        {{"--seconds", "1e999"}, "buffarena", "--seconds: wants a number"},
        {{"--data-dir"}, "buffarena", "--data-dir needs a value (DIR)"},
        {{"--data-dir="}, "buffarena", "--data-dir needs a value"},
        {{"--final-screenshot", "end.jpg"}, "buffarena", "ending in .png"},
        {{"--size=360x640", "sim"}, "buffarena sim", "--size is an option of the game window"},
        {{"--dev", "console"}, "buffarena console", "--dev is an option of the game window"},
        {{"--seed", "3", "save", "dump"}, "buffarena save dump", "--seed does not apply to save dump"},
        {{"console", "--seed", "3", "--exec", "ls"}, "buffarena console", "unknown option \"--seed\""},
        {{"sim", "--matches", "0"}, "buffarena sim", "--matches: wants a whole number from 1 to 100000, not \"0\""},
        {{"sim", "--matches"}, "buffarena sim", "--matches needs a value"},
        {{"sim", "--matches=3x"}, "buffarena sim", "not \"3x\""},
        {{"sim", "--seed", "x"}, "buffarena sim", "--seed: wants a whole number"},
        {{"sim", "--seed", "-4"}, "buffarena sim", "not \"-4\""},
        {{"sim", "--seed", "1.5"}, "buffarena sim", "not \"1.5\""},
        {{"sim", "--seed", "18446744073709551616"}, "buffarena sim", "to 18446744073709551615"},
        {{"sim", "--rank", "6"}, "buffarena sim", "--rank: wants a whole number from 0 to 5"},
        {{"sim", "--player", "robot"}, "buffarena sim", "--player: wants one of bot|idle"},
        {{"sim", "--control", "drag"}, "buffarena sim", "--control: wants one of glide|follow"},
        {{"balance", "--control", "swipe"}, "buffarena balance", "--control: wants one of glide|follow"},
        {{"sim", "--seed", "12x"}, "buffarena sim", "not \"12x\""},
        {{"sim", "--max-seconds", "-1"}, "buffarena sim", "--max-seconds: wants a number above 0"},
        {{"sim", "--max-seconds", "2s"}, "buffarena sim", "not \"2s\""},
        {{"sim", "--max-seconds", "inf"}, "buffarena sim", "not \"inf\""},
        {{"sim", "--max-seconds"}, "buffarena sim", "--max-seconds needs a value"},
        {{"sim", "--json", "-", "--csv", "-"}, "buffarena sim", "cannot both be -"},
        {{"sim", "--what"}, "buffarena sim", "unknown option \"--what\""},
        {{"sim", "extra"}, "buffarena sim", "unexpected argument \"extra\""},
        {{"balance", "--policies", "bot,robot"},
         "buffarena balance",
         "--policies: wants one of bot|idle|bot-no-nuke|nuke-only, not \"robot\""},
        {{"balance", "--policies", "bot,,idle"}, "buffarena balance", "separated by single commas"},
        {{"balance", "--policies", "idle,idle"}, "buffarena balance", "names \"idle\" twice"},
        {{"balance", "--policies="}, "buffarena balance", "--policies needs a value"},
        {{"balance", "--ranks", "4-2"},
         "buffarena balance",
         "--ranks: wants A-B (or A alone) with 0 <= A <= B <= 5, not \"4-2\""},
        {{"balance", "--ranks", "0-6"}, "buffarena balance", "not \"0-6\""},
        {{"balance", "--ranks", "-3"}, "buffarena balance", "not \"-3\""},
        {{"balance", "--ranks", "1-"}, "buffarena balance", "not \"1-\""},
        {{"balance", "--ranks", "gold"}, "buffarena balance", "not \"gold\""},
        {{"balance", "--vs", "7"}, "buffarena balance", "--vs: wants a whole number from 0 to 6"},
        {{"balance", "--matches", "0"}, "buffarena balance", "--matches: wants a whole number from 1"},
        {{"balance", "--jobs", "0"}, "buffarena balance", "--jobs: wants a whole number from 1"},
        {{"balance", "--progression", "0"}, "buffarena balance", "--progression: wants a whole number from 1"},
        {{"balance", "--max-seconds", "0"}, "buffarena balance", "--max-seconds: wants a number above 0"},
        {{"balance", "--plot", "lab.svg"}, "buffarena balance", "ending in .png"},
        {{"balance", "--assets="}, "buffarena balance", "--assets needs a value"},
        {{"balance", "--json", "-", "--csv", "-"}, "buffarena balance", "cannot both be -"},
        {{"balance", "--player", "idle"}, "buffarena balance", "unknown option \"--player\""},
        {{"balance", "--arena", "moon"}, "buffarena balance", "--arena: unknown arena \"moon\""},
        {{"screenshot", "--out", "x.png"}, "buffarena screenshot", "exactly one of --at and --screen"},
        {{"screenshot", "--at", "1", "--screen", "login", "--out", "x.png"}, "buffarena screenshot", "exactly one"},
        {{"screenshot", "--at", "1"}, "buffarena screenshot", "--out is required"},
        {{"screenshot", "--screen", "lobby", "--out", "x.png"}, "buffarena screenshot", "not \"lobby\""},
        {{"screenshot", "--seed", "-4", "--at", "1", "--out", "x.png"}, "buffarena screenshot", "not \"-4\""},
        {{"screenshot", "--at", "1", "--rank", "9", "--out", "x.png"}, "buffarena screenshot", "not \"9\""},
        {{"screenshot", "--at", "901", "--out", "x.png"},
         "buffarena screenshot",
         "--at: wants a number from 0 up to 900"},
        {{"screenshot", "--at", "1", "--out", "x.jpg"}, "buffarena screenshot", "ending in .png"},
        {{"screenshot", "--at", "1", "--out", "png"}, "buffarena screenshot", "ending in .png"},
        {{"save"}, "buffarena save", "give a command: dump or write"},
        {{"save", "frobnicate"}, "buffarena save", "unknown command \"frobnicate\""},
        {{"save", "dump", "--bogus"}, "buffarena save dump", "unknown option \"--bogus\""},
        {{"save", "dump", "a", "b"}, "buffarena save dump", "unexpected argument \"b\""},
        {{"save", "dump", "a", "--file", "b"}, "buffarena save dump", "give the save file once"},
        {{"save", "dump", "--file"}, "buffarena save dump", "--file needs a value"},
        {{"save", "write"}, "buffarena save write", "JSON-FILE is required"},
        {{"console", "--exec"}, "buffarena console", "--exec needs a value"},
        {{"console", "--log"}, "buffarena console", "--log needs a value"},
        {{"screenshot", "--screen", "login", "--search", "x", "--out", "x.png"},
         "buffarena screenshot",
         "--exec, --search and --collapse go with --screen console"},
        {{"screenshot", "--at", "1", "--collapse", "--out", "x.png"},
         "buffarena screenshot",
         "go with --screen console"},
        {{"console", "--frobnicate"}, "buffarena console", "unknown option \"--frobnicate\""},
        {{"joypad-demo", "--frames", "0"}, "buffarena joypad-demo", "--frames: wants a whole number from 1 to 100000"},
        {{"joypad-demo", "--frames", "12x"}, "buffarena joypad-demo", "not \"12x\""},
        {{"joypad-demo", "--frames", "99999999999999999999"}, "buffarena joypad-demo", "--frames: wants"},
        {{"joypad-demo", "--frames"}, "buffarena joypad-demo", "--frames needs a value"},
        {{"joypad-demo", "--wat"}, "buffarena joypad-demo", "unknown option \"--wat\""},
        {{"joypad-demo", "--window", "--frames", "3"}, "buffarena joypad-demo", "--frames excludes --window"},
        {{"completion"}, "buffarena completion", "SHELL is required"},
        {{"completion", "fish"}, "buffarena completion", "wants one of bash|zsh"},
        {{"--arena", "moon"}, "buffarena", "--arena: unknown arena \"moon\"; known arenas: standard units-50"},
        {{"sim", "--arena", "arenas/units-50"}, "buffarena sim", "unknown arena \"arenas/units-50\""},
        {{"sim", "--arena"}, "buffarena sim", "--arena needs a value"},
        {{"screenshot", "--at", "1", "--out", "x.png", "--arena=Units-50"},
         "buffarena screenshot",
         "unknown arena \"Units-50\""},
        // "--" ends the options; what follows is an argument, which these commands take none of.
        {{"--", "sim", "--matches", "1"}, "buffarena", "unexpected argument \"sim\" after \"--\""},
        {{"sim", "--", "x"}, "buffarena sim", "unexpected argument \"x\""},
        {{"sim", "--matches", "1", "--", "--json", "x"},
         "buffarena sim",
         "unexpected argument \"--json\" after \"--\""},
        // The word refused is named, with the nearest known one.
        {{"--sed", "3", "sim"}, "buffarena sim", "unknown option \"--sed\" (did you mean \"--seed\"?)"},
        {{"sim", "--mtches", "2"}, "buffarena sim", "unknown option \"--mtches\" (did you mean \"--matches\"?)"},
        {{"sim", "--jsn=x"}, "buffarena sim", "unknown option \"--jsn\" (did you mean \"--json\"?)"},
        {{"simm"}, "buffarena", "unknown command \"simm\" (did you mean \"sim\"?)"},
        {{"save", "wrte"}, "buffarena save", "unknown command \"wrte\" (did you mean \"write\"?)"},
        {{"help", "sav"}, "buffarena help", "no command \"sav\" (did you mean \"save\"?)"},
        {{"help", "save", "wrte"}, "buffarena help", "no subcommand \"wrte\" of save (did you mean \"write\"?)"},
    };
    // The checks in this loop are EXPECTs, so one bad row does not hide the others, and each
    // prints the arguments because the rows have no names.
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        const std::string line = Joined(c.args);
        EXPECT_EQ(p.code, 2) << line;
        // Standard output stays empty on an error, which matters when it is piped: with "--json -"
        // a reader would otherwise get the message mixed into its data.
        EXPECT_EQ(p.out, "") << line;
        // The colon right after the name makes the match exact: "buffarena: " does not fit a
        // message that opens with "buffarena sim: ", so an error reported at the wrong level
        // fails.
        EXPECT_EQ(p.err.rfind(std::string(c.command) + ": ", 0), 0u) << line << ":\n" << p.err;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << line << ":\n" << p.err;
        EXPECT_NE(p.err.find("Try \"" + std::string(c.command) + " --help\"."), std::string::npos) << line;
    }
}

// Global options go before or after the command, and values as --opt=value
// or --opt value; given twice, the later one counts.
TEST_F(CommandLineTest, GlobalOptionsBeforeOrAfterTheCommandAndEitherValueForm) {
    // The expected values are compared for the sim command only, so each row has to contain "sim".
    struct Case {
        std::vector<std::string> args;
        std::string dataDir;
        std::uint64_t seed;
    };
    // The first three rows place the same two options before, after and around the command and
    // must agree. In the fourth, "a" comes first and "d" later, and seed 1 gives way to 7. The
    // next row is the largest 64-bit value, which would be lost if the seed passed through a
    // signed or floating type. The last row shows the defaults: no folder, seed 1.
    const Case cases[] = {
        {{"--data-dir", "d", "--seed", "7", "sim"}, "d", 7},
        {{"sim", "--data-dir", "d", "--seed", "7"}, "d", 7},
        {{"--data-dir=d", "sim", "--seed=7"}, "d", 7},
        {{"--data-dir", "a", "sim", "--data-dir=d", "--seed", "1", "--seed", "7"}, "d", 7},
        {{"--seed", "18446744073709551615", "sim"}, "", 18446744073709551615ull},
        {{"sim"}, "", 1},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        // Tests that the optional is empty, not that the code is zero: an exit code of 0, as after
        // --help, would fail here as well. It is an ASSERT because the options of a refused
        // command line say nothing.
        ASSERT_FALSE(p.code) << Joined(c.args) << ": " << p.err;
        EXPECT_EQ(p.invocation.command, app::Command::Sim);
        EXPECT_EQ(p.invocation.dataDir, c.dataDir) << Joined(c.args);
        // The folder is held both in the invocation and in the options of sim, so both places are
        // checked; filling only one would leave the other with the default.
        EXPECT_EQ(p.invocation.sim.dataDir, c.dataDir) << Joined(c.args);
        EXPECT_EQ(p.invocation.sim.seed, c.seed) << Joined(c.args);
    }
    // The first element spells out its type so that the type of the whole list can be deduced; the
    // others can then be plain braces. The rows cover the place between "save" and "dump" too,
    // where the option follows a command but comes before its subcommand.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--data-dir", "d", "save", "dump"},
                                                 {"save", "--data-dir", "d", "dump"},
                                                 {"save", "dump", "--data-dir=d"},
                                                 {"console", "--exec", "ls", "--data-dir", "d"},
                                                 {"screenshot", "--at", "1", "--out", "x.png", "--data-dir", "d"},
                                                 {"joypad-demo", "--data-dir", "d"}}) {
        const Parsed p = Parse(args);
        ASSERT_FALSE(p.code) << Joined(args) << ": " << p.err;
        EXPECT_EQ(p.invocation.dataDir, "d") << Joined(args);
    }
    // The seed before the command reaches the picture and the game too.
    EXPECT_EQ(Parse({"--seed", "5", "screenshot", "--at", "1", "--out", "x.png"}).invocation.screenshot.seed, 5u);
    EXPECT_EQ(Parse({"--seed=5"}).invocation.game.seed, 5u);
    // The game's seed is optional and stays unset when not given, unlike that of sim, which falls
    // back to 1. Code reading it has to handle the empty case.
    EXPECT_FALSE(Parse({}).invocation.game.seed);
}

// SetUp has already cleared the variable, so the value set here is the only one, and TearDown
// removes it again. The first loop shows it reaching several commands; the lines after it show
// that --data-dir wins, whether it stands alone or after a command.
TEST_F(CommandLineTest, TheEnvironmentNamesTheDataFolderUnlessTheCommandLineDoes) {
    ::setenv("BUFFARENA_DATA_DIR", "from-env", 1);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"sim"}, {"save", "dump"}, {"screenshot", "--at", "1", "--out", "x.png"}}) {
        const Parsed p = Parse(args);
        ASSERT_FALSE(p.code) << p.err;
        EXPECT_EQ(p.invocation.dataDir, "from-env") << Joined(args);
    }
    // The copy inside the sim options must follow the environment as well, not just the one in the
    // invocation.
    EXPECT_EQ(Parse({"sim"}).invocation.sim.dataDir, "from-env");
    EXPECT_EQ(Parse({"sim", "--data-dir", "given"}).invocation.dataDir, "given");
    EXPECT_EQ(Parse({"--data-dir", "given"}).invocation.dataDir, "given");
}

// Each block parses a command line with its options set, compares the fields, and in most blocks
// parses a shorter one to pin the defaults. A changed default therefore fails here, even if
// parsing itself still works.
TEST_F(CommandLineTest, EachCommandGetsItsOptions) {
    {
        // The capital letters in "End.PNG" show that the check of the ending ignores case, and the
        // comparison below that the name is kept as typed. With no command word, the options
        // belong to the game window.
        const Parsed p = Parse({"--size=360x640", "--seconds", "2.5", "--final-screenshot", "End.PNG"});
        ASSERT_FALSE(p.code) << p.err;
        const app::GameOptions& g = p.invocation.game;
        EXPECT_EQ(p.invocation.command, app::Command::Game);
        EXPECT_EQ(g.window.width, 360);
        EXPECT_EQ(g.window.height, 640);
        EXPECT_FLOAT_EQ(g.window.quitAfterSeconds, 2.5f);
        EXPECT_EQ(g.window.finalScreenshot, "End.PNG");
        EXPECT_EQ(g.arena, "standard");
        EXPECT_EQ(Parse({"--arena", "units-1000"}).invocation.game.arena, "units-1000");
    }
    {
        // JSON goes to "-" and CSV to a file because only one of the two may be "-"; giving it to
        // both is refused in the test of bad usage. Both value forms are mixed in one command line
        // on purpose of coverage.
        const Parsed p = Parse({"sim", "--matches=3", "--rank", "5", "--player=idle", "--max-seconds", "20", "--json",
                                "-", "--csv=r.csv"});
        ASSERT_FALSE(p.code) << p.err;
        const ba::SimOptions& s = p.invocation.sim;
        EXPECT_EQ(s.matches, 3);
        EXPECT_EQ(s.rank, 5);
        EXPECT_EQ(s.player, ba::PlayerPolicy::Idle);
        EXPECT_FLOAT_EQ(s.maxSeconds, 20.0f);
        EXPECT_EQ(s.jsonFile, "-");
        EXPECT_EQ(s.csvFile, "r.csv");
        const ba::SimOptions d = Parse({"sim"}).invocation.sim;
        EXPECT_EQ(d.matches, 1);
        // The value -1 lies outside the 0 to 5 that --rank accepts, so it can mark "not given"
        // without clashing with a real rank.
        EXPECT_EQ(d.rank, -1);
        EXPECT_EQ(d.player, ba::PlayerPolicy::Bot);
        EXPECT_FLOAT_EQ(d.maxSeconds, 600.0f);
        EXPECT_EQ(d.arena, "standard");
        EXPECT_EQ(Parse({"sim", "--arena=units-50"}).invocation.sim.arena, "units-50");
        EXPECT_FALSE(d.control.has_value()) << "as the settings say";
        EXPECT_EQ(Parse({"sim", "--control", "follow"}).invocation.sim.control, ba::ControlMode::Follow);
        EXPECT_EQ(Parse({"sim", "--control=glide"}).invocation.sim.control, ba::ControlMode::Glide);
    }
    {
        // The numbers are all different (ranks 2 and 4, opponent 6, 40 matches, seed 9, 90
        // seconds, 3 jobs, progression 5 and 20), so a value stored in the wrong field cannot pass
        // unnoticed. Keep them distinct when adding an option.
        const Parsed p = Parse({"balance",     "--ranks=2-4",
                                "--policies",  "nuke-only,idle",
                                "--vs",        "6",
                                "--matches",   "40",
                                "--seed",      "9",
                                "--assets",    "a",
                                "--compare=b", "--max-seconds",
                                "90",          "--jobs",
                                "3",           "--progression",
                                "5",           "--progression-max",
                                "20",          "--json",
                                "-",           "--csv",
                                "m.csv",       "--plot",
                                "lab.PNG",     "--arena",
                                "units-50"});
        ASSERT_FALSE(p.code) << p.err;
        EXPECT_EQ(p.invocation.command, app::Command::Balance);
        const ba::BalanceOptions& b = p.invocation.balance;
        EXPECT_EQ(b.rankMin, 2);
        EXPECT_EQ(b.rankMax, 4);
        // Comparing vectors also compares order. The list is given with nuke-only before idle, the
        // reverse of how the error message names them, so sorting them into that order would fail.
        EXPECT_EQ(b.policies, (std::vector<ba::PlayerPolicy>{ba::PlayerPolicy::NukeOnly, ba::PlayerPolicy::Idle}))
            << "in the order given";
        // 6 is the highest value --vs takes, one more than the highest rank that --ranks allows.
        EXPECT_EQ(b.opponentRank, 6);
        EXPECT_EQ(b.matches, 40);
        EXPECT_EQ(b.seed, 9u);
        EXPECT_EQ(b.assetsDir, "a");
        EXPECT_EQ(b.compareDir, "b");
        EXPECT_FLOAT_EQ(b.maxSeconds, 90.0f);
        EXPECT_EQ(b.jobs, 3);
        EXPECT_EQ(b.progression, 5);
        EXPECT_EQ(b.progressionMax, 20);
        EXPECT_EQ(b.jsonFile, "-");
        EXPECT_EQ(b.csvFile, "m.csv");
        EXPECT_EQ(b.plotFile, "lab.PNG");
        EXPECT_EQ(b.arena, "units-50");
        // No --control was given above, so Glide must come from the options themselves; sim leaves
        // its control unset in the same case.
        EXPECT_EQ(b.control, ba::ControlMode::Glide) << "the default";
        EXPECT_EQ(Parse({"balance", "--control", "follow"}).invocation.balance.control, ba::ControlMode::Follow);
        // A single number fills both ends of the range, so "3" gives 3 to 3, just as "3-3" would
        // describe.
        const ba::BalanceOptions d = Parse({"balance", "--ranks", "3"}).invocation.balance;
        EXPECT_EQ(d.rankMin, 3);
        EXPECT_EQ(d.rankMax, 3) << "one rank alone";
        const ba::BalanceOptions all = Parse({"balance"}).invocation.balance;
        EXPECT_EQ(all.rankMin, 0);
        EXPECT_EQ(all.rankMax, 5);
        EXPECT_EQ(all.policies.size(), 3u);
        EXPECT_EQ(all.opponentRank, -1) << "matchmaking draws the opponent";
        EXPECT_EQ(all.jobs, 0) << "every core";
        EXPECT_EQ(all.progression, 0);
        EXPECT_EQ(all.arena, "standard");
    }
    {
        const Parsed p = Parse({"screenshot", "--screen=gameover", "--out", "g.png", "--size", "360x640", "--rank=2"});
        ASSERT_FALSE(p.code) << p.err;
        const app::ScreenshotOptions& s = p.invocation.screenshot;
        EXPECT_EQ(s.screen, "gameover");
        // A shot is asked for by time or by screen, not both. With --screen given, at stays
        // negative, and it has to be negative rather than zero because 0 is a valid time, as the
        // --at=0 line below shows.
        EXPECT_LT(s.at, 0);
        EXPECT_EQ(s.out, "g.png");
        EXPECT_EQ(s.width, 360);
        EXPECT_EQ(s.height, 640);
        EXPECT_EQ(s.rank, 2);
        const app::ScreenshotOptions d = Parse({"screenshot", "--at=0", "--out", "a.png"}).invocation.screenshot;
        EXPECT_EQ(d.at, 0);
        EXPECT_EQ(d.width, 1080);
        EXPECT_EQ(d.height, 1920);
        EXPECT_EQ(d.rank, -1);
        EXPECT_EQ(d.arena, "standard");
        EXPECT_EQ(Parse({"screenshot", "--at=0", "--out", "a.png", "--arena", "units-500"}).invocation.screenshot.arena,
                  "units-500");
    }
    using Verb = ba::SaveCommandOptions::Verb;
    // An empty file means that no save file was named on the command line, and json is filled only
    // by the write verb.
    struct SaveCase {
        std::vector<std::string> args;
        Verb verb;
        const char* file;
        const char* json;
    };
    // The save file can be a plain argument or come through --file. For write, the JSON file is
    // the first plain argument and the save file the second; when --file already names the save
    // file, the one plain argument left is the JSON file, wherever the option stands.
    for (const SaveCase& c :
         {SaveCase{{"save", "dump"}, Verb::Dump, "", ""}, SaveCase{{"save", "dump", "f.dat"}, Verb::Dump, "f.dat", ""},
          SaveCase{{"save", "dump", "--file=f.dat"}, Verb::Dump, "f.dat", ""},
          SaveCase{{"save", "write", "in.json"}, Verb::Write, "", "in.json"},
          SaveCase{{"save", "write", "in.json", "f.dat"}, Verb::Write, "f.dat", "in.json"},
          SaveCase{{"save", "write", "--file", "f.dat", "in.json"}, Verb::Write, "f.dat", "in.json"}}) {
        const Parsed p = Parse(c.args);
        ASSERT_FALSE(p.code) << Joined(c.args) << ": " << p.err;
        EXPECT_EQ(p.invocation.command, app::Command::Save);
        EXPECT_EQ(p.invocation.save.verb, c.verb) << Joined(c.args);
        EXPECT_EQ(p.invocation.save.file, c.file) << Joined(c.args);
        EXPECT_EQ(p.invocation.save.jsonFile, c.json) << Joined(c.args);
    }
    // Unlike --seed, where the later value replaces the earlier one, a repeated --exec adds a line
    // and keeps the order given. "sum 1 2" stays one line, as its spaces are inside a single
    // argument.
    EXPECT_EQ(Parse({"console", "--exec", "sum 1 2", "--exec=ls"}).invocation.console.lines,
              (std::vector<std::string>{"sum 1 2", "ls"}));
    // Without --exec the console reads a prompt or standard input: no usage error.
    const Parsed prompt = Parse({"console", "--log", "run.log"});
    ASSERT_FALSE(prompt.code) << prompt.err;
    EXPECT_TRUE(prompt.invocation.console.lines.empty());
    EXPECT_EQ(prompt.invocation.console.logFile, "run.log");
    EXPECT_TRUE(Parse({"--dev"}).invocation.game.dev);
    EXPECT_FALSE(Parse({}).invocation.game.dev);
    // --exec, --search and --collapse are accepted here only because the screen is the console;
    // with another screen or with --at they are refused.
    const Parsed shot = Parse({"screenshot", "--screen=console", "--exec", "ls", "--exec=sum 1 2", "--search", "Sum",
                               "--collapse", "--out", "c.png"});
    ASSERT_FALSE(shot.code) << shot.err;
    EXPECT_EQ(shot.invocation.screenshot.lines, (std::vector<std::string>{"ls", "sum 1 2"}));
    EXPECT_EQ(shot.invocation.screenshot.search, "Sum");
    EXPECT_TRUE(shot.invocation.screenshot.collapse);
    // The frame count lies in the scripted part of the options, and --frames cannot be combined
    // with --window, so the two are parsed separately here.
    EXPECT_EQ(Parse({"joypad-demo", "--frames=12"}).invocation.joypad.scripted.frames, 12);
    EXPECT_FALSE(Parse({"joypad-demo"}).invocation.joypad.window) << "scripted unless asked for a window";
    EXPECT_TRUE(Parse({"joypad-demo", "--window"}).invocation.joypad.window);
    EXPECT_EQ(Parse({"completion", "zsh"}).invocation.shell, "zsh");
    // An option, not a command word, selects this command, so the choice of command cannot rest on
    // the plain words alone.
    EXPECT_EQ(Parse({"--man-page"}).invocation.command, app::Command::ManPage);
}

}  // namespace
