/*
 * Runs the console without its screen through ba::RunConsoleCommand and checks the exit code and
 * the text left in string streams. Lines come either from the options or from a line source; an
 * optional callback runs before them and can stop the run by returning false. Most cases look at
 * rows in the form "kind: text", one per line, while the session case checks the layout written
 * for a person. Cases that need a log or a data folder work under scratch paths named after the
 * process and remove them at the end.
 */
#include "src/console/console_cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "src/console/console.h"

namespace {

struct CliResult {
    int code;
    std::string out;
};

// Uses the overload without an error stream, a callback or a line source, so the run depends on
// the given lines and the markup flag alone.
CliResult Cli(std::vector<std::string> lines, bool markup = false) {
    std::ostringstream out;
    int code = ba::RunConsoleCommand({.lines = std::move(lines), .markup = markup}, out);
    return {code, out.str()};
}

// std::getline drops the newline, so the final one adds no extra entry: "a\nb\n" gives two lines.
// An empty line in the middle still counts, which lets the size checks notice a stray one.
std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(ConsoleCliTest, RunsLinesAndPrintsTheirRows) {
    // Five rows follow: three from "ls", one from "Sum 1 2" and one from the refused "sum 1".
    // Mixed case in "Sum" also shows that commands are found in any case.
    auto r = Cli({"ls", "Sum 1 2", "sum 1"}, true);
    EXPECT_EQ(r.code, 1);  // the last line is refused
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    // rfind with position 0 can match only at the very start, so comparing with 0 is a prefix
    // test. It stops before the colour value, which is left open.
    EXPECT_EQ(lines[0].rfind("message: <color=", 0), 0u);
    EXPECT_NE(lines[0].find(">LS</color> > parameters 0/0"), std::string::npos);
    EXPECT_NE(lines[1].find(">SUM</color> > parameters 2/2"), std::string::npos);
    EXPECT_NE(lines[2].find(">GGV</color> > parameters 1/1"), std::string::npos);
    EXPECT_EQ(lines[3].rfind("message: <color=", 0), 0u);
    EXPECT_NE(lines[3].find(">SUM:</color> 1+2=3"), std::string::npos);
    EXPECT_EQ(lines[4].rfind("error: <color=", 0), 0u);
    EXPECT_NE(lines[4].find(">ERROR: sum requires exactly 2 parameters</color>"), std::string::npos);
    // A row's line break is written as \n, so each row stays on one line.
    EXPECT_NE(lines[3].find("<size=18>\\n("), std::string::npos);
}

// Without --markup a program reads the rows as a person sees them: no tags.
TEST(ConsoleCliTest, RowsArePlainTextUnlessMarkupIsAsked) {
    const auto lines = Lines(Cli({"sum 1 2", "sum 1"}).out);
    ASSERT_EQ(lines.size(), 2u);
    // "\\n" here is a backslash followed by the letter n, not a line break. The prefix ends at the
    // parenthesis, so the source position behind it can change without breaking the test.
    EXPECT_EQ(lines[0].rfind("message: SUM: 1+2=3\\n(", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("error: ERROR: sum requires exactly 2 parameters\\n(", 0), 0u) << lines[1];
    for (const std::string& line : lines) EXPECT_EQ(line.find('<'), std::string::npos) << line;
}

TEST(ConsoleCliTest, ExitCodes) {
    struct Case {
        std::vector<std::string> lines;
        int code;
    };
    const Case cases[] = {
        {{"ls"}, 0},   {{"sum 2 3"}, 0},    {{"ggv No.Such"}, 1},
        {{"nope"}, 1}, {{"nope", "ls"}, 1},  // one refused line fails the run
    };
    // Each case is a separate run. In {"nope", "ls"} the last line succeeds and the code is still
    // 1, so a later success does not clear an earlier refusal.
    for (const Case& c : cases) EXPECT_EQ(Cli(c.lines).code, c.code) << c.lines[0];
}

}  // namespace

namespace {

// Known to the registry only after the callback in the next test calls Ensure, which is what makes
// the order of callback and lines visible.
struct Tally {
    static int total;
    static void Reflect(eng::TypeBuilder<Tally>& t) { t.Name("test.Tally").Static("total", &Tally::total); }
};
int Tally::total = 0;

TEST(ConsoleCliTest, PrepareRunsBeforeTheLinesAndItsRowsAreNotPrinted) {
    std::ostringstream out;
    // "total: 5" can appear only if the callback ran first: it registers the type that ggv looks
    // up and changes the value from 0 to 5.
    int code = ba::RunConsoleCommand({.lines = {"ggv test.Tally"}}, out, [] {
        eng::Registry::Ensure<Tally>();
        Tally::total = 5;
        eng::Log::Message("scene built");
        return true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.str().rfind("message: total: 5", 0), 0u) << out.str();
    EXPECT_EQ(out.str().find("scene built"), std::string::npos);
}

TEST(ConsoleCliTest, APrepareThatFailsRunsNoLineAndExitsWithOne) {
    std::ostringstream out, err;
    // "sum 1 2" would succeed by itself, so the 1 can come only from the callback returning false.
    // This overload gets no error stream; the callback writes the reason to err itself.
    int code = ba::RunConsoleCommand({.lines = {"sum 1 2"}}, out, [&err] {
        err << "console: cannot read the profile\n";
        return false;
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.str().empty()) << out.str();
    EXPECT_EQ(err.str(), "console: cannot read the profile\n");
}

}  // namespace

namespace {

// Builds a path and creates nothing. The process id keeps test processes running at the same time
// apart, and the name keeps the files of one process apart.
std::filesystem::path ScratchPath(const char* name) {
    return std::filesystem::temp_directory_path() / ("ba-console-cli-" + std::to_string(::getpid()) + "-" + name);
}

TEST(ConsoleCliTest, WithoutExecTheLinesComeFromTheSourceAndTheLogGetsEveryRow) {
    const auto logFile = ScratchPath("rows.log");
    // Four lines go in and three rows come out: a sum ended by "\r\n", a refusal, nothing for the
    // empty line, and a second sum. The sum after "ls x" shows that a refused line does not stop
    // the rest.
    std::istringstream typed("sum 1 2\r\nls x\n\nsum 5 5\n");
    ba::StreamLines lines(typed);
    std::ostringstream out, err;
    const int code = ba::RunConsoleCommand(
        {.logFile = logFile.string()}, out, err,
        [] {
            eng::Log::Message("scene built");
            return true;
        },
        &lines);
    EXPECT_EQ(code, 1);  // "ls x" is refused
    const auto printed = Lines(out.str());
    ASSERT_EQ(printed.size(), 3u) << out.str();
    EXPECT_NE(printed[0].find("1+2=3"), std::string::npos);  // "\r\n" ends a line too
    EXPECT_EQ(printed[1].rfind("error: ", 0), 0u);
    EXPECT_NE(printed[2].find("5+5=10"), std::string::npos);  // an empty line runs nothing
    // The log has the rows of the start too, then the same lines as printed.
    std::ifstream in(logFile);
    std::stringstream logged;
    logged << in.rdbuf();
    auto rows = Lines(logged.str());
    // One row more than was printed: "scene built" from the callback reaches the log but not out.
    // The comparison below therefore starts at the second row.
    ASSERT_EQ(rows.size(), 4u) << logged.str();
    EXPECT_EQ(rows[0].rfind("message: scene built", 0), 0u);
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.end()), printed);
    std::filesystem::remove(logFile);
}

TEST(ConsoleCliTest, ALogThatCannotBeWrittenFailsTheRunBeforeAnyLine) {
    std::ostringstream out, err;
    EXPECT_EQ(
        ba::RunConsoleCommand({.lines = {"ls"}, .logFile = "/nonexistent-folder/console.log"}, out, err, {}, nullptr),
        1);
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find("cannot write the log \"/nonexistent-folder/console.log\""), std::string::npos)
        << err.str();
}

// The log is replaced whole through the atomic writer: a link where it goes
// is replaced, never written through, and no temporary file stays.
TEST(ConsoleCliTest, TheLogReplacesWhatIsAtItsPathAndNeverWritesThroughALink) {
    // Holds the four bytes of "keep". Its size is compared with 4 after the run, because writing
    // through the link would have changed this file.
    const auto victim = ScratchPath("elsewhere.txt");
    const auto logFile = ScratchPath("linked.log");
    { std::ofstream(victim) << "keep"; }
    // The first argument is the target and the second the link, so logFile points to victim.
    std::filesystem::create_symlink(victim, logFile);
    std::ostringstream out, err;
    EXPECT_EQ(ba::RunConsoleCommand({.lines = {"sum 1 2"}, .logFile = logFile.string()}, out, err, {}, nullptr), 0)
        << err.str();
    EXPECT_FALSE(std::filesystem::is_symlink(logFile));
    EXPECT_EQ(std::filesystem::file_size(victim), 4u);
    std::ifstream in(logFile);
    std::stringstream logged;
    logged << in.rdbuf();
    EXPECT_NE(logged.str().find("1+2=3"), std::string::npos) << logged.str();
    int inFolder = 0;
    // Counts names that begin with the log's own name plus ".tmp-". The process id inside that
    // name keeps files of other test processes out of the count.
    for (const auto& e : std::filesystem::directory_iterator(logFile.parent_path()))
        if (e.path().filename().string().rfind(logFile.filename().string() + ".tmp-", 0) == 0) ++inFolder;
    EXPECT_EQ(inFolder, 0);
    std::filesystem::remove(logFile);
    std::filesystem::remove(victim);
}

// A person at the prompt: the lines go into the kept history, the rows are
// written for reading, and the session ends well whatever was typed.
struct TypedLines final : ba::ConsoleLineSource {
    std::vector<std::string> lines;
    std::size_t next = 0;
    std::vector<std::string> historyBefore;  // what the console recalled before each line
    bool Next(ba::Console& console, std::string& line) override {
        // Recorded before the end check, so the call that returns false leaves an entry too: two
        // lines give three entries, the last showing what the second line left in the history.
        historyBefore.push_back(console.history.entries().empty() ? "" : console.history.entries().back());
        if (next == lines.size()) return false;
        line = lines[next++];
        return true;
    }
    // With this source the session test expects 0 although "nope" is refused, where the streamed
    // lines above expect 1.
    bool interactive() const override { return true; }
};

TEST(ConsoleCliTest, APersonsSessionKeepsItsHistoryAndEndsWell) {
    // The command's engine finds its data folder where every engine does.
    const auto folder = ScratchPath("session");
    // The first recall must be empty, so a folder left under the same name has to go before the
    // session starts.
    std::filesystem::remove_all(folder);
    // setenv may invalidate the pointer getenv returned, so the value is copied at once. Later the
    // pointer serves only to tell whether the variable was set at all.
    const char* before = std::getenv("BUFFARENA_DATA_DIR");
    const std::string saved = before ? before : "";
    ::setenv("BUFFARENA_DATA_DIR", folder.c_str(), 1);
    TypedLines person;
    person.lines = {"sum 2 2", "nope"};
    std::ostringstream out, err;
    EXPECT_EQ(ba::RunConsoleCommand(ba::ConsoleCommandOptions{}, out, err, {}, &person), 0);
    // Rendered for reading: the tags gone, a row's own line break kept and indented.
    EXPECT_EQ(out.str().rfind("SUM: 2+2=4\n  (src/console/", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("\nerror: ERROR: Command nope not found!\n  ("), std::string::npos) << out.str();
    EXPECT_EQ(person.historyBefore, (std::vector<std::string>{"", "sum 2 2", "nope"}));

    TypedLines again;  // the next session recalls the last one's lines
    EXPECT_EQ(ba::RunConsoleCommand(ba::ConsoleCommandOptions{}, out, err, {}, &again), 0);
    // This session has no lines, so Next runs once and records one entry. It is "nope", which
    // shows that a refused line is stored as well.
    EXPECT_EQ(again.historyBefore, (std::vector<std::string>{"nope"}));
    if (before) ::setenv("BUFFARENA_DATA_DIR", saved.c_str(), 1);
    else ::unsetenv("BUFFARENA_DATA_DIR");
    std::filesystem::remove_all(folder);
}

TEST(ConsoleCliTest, TerminalRowsShowTheKindAndTheColours) {
    struct Case {
        const char* text;
        const char* kind;
        bool colour;
        const char* shown;
    };
    // The kind has its own colour, 31 for error and 33 for warning, while a tag's hex colour
    // becomes decimal: #FF0000 gives 255;0;0. Bold text without a colour is written in white. A
    // line break in the row gets two spaces after it.
    const Case cases[] = {
        {"<color=#FF0000>ERR</color> x", "error", false, "error: ERR x"},
        {"<color=#FF0000>ERR</color> x", "error", true, "\x1b[31merror:\x1b[0m \x1b[38;2;255;0;0mERR\x1b[0m x"},
        {"low <b>fuel</b>", "warning", true, "\x1b[33mwarning:\x1b[0m low \x1b[1;38;2;255;255;255mfuel\x1b[0m"},
        {"hi<size=18>\n(a.cpp:1)</size>", "message", false, "hi\n  (a.cpp:1)"},
    };
    // The third argument is true for "message" only, the one kind whose expected text has no
    // "kind: " in front. string_view makes the comparison look at the characters, not at the
    // pointers.
    for (const Case& c : cases)
        EXPECT_EQ(ba::TerminalRow(c.text, c.kind, std::string_view(c.kind) == "message", c.colour), c.shown) << c.text;
}

}  // namespace
