/*
 * Feeds command lines to a console and compares the rows they produce, by kind and exact text. A
 * table covers parsing, parameter counts and number limits. Further tests add commands of their
 * own to check confirmation, exceptions and lower-case names, and the last one runs random lines.
 * Apart from the case that has no console, they rely on the fixture's Run, which returns the rows
 * caused by one line. The static values read by ggv are shared by the whole program, so a test
 * that changes one has to put it back.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "tests/console/console_fixture.h"

namespace {

using ba_test::ConsoleTest;
using eng::LogType;

// Named apart from other tests' types: clang with libstdc++ compares the type_info
// of anonymous-namespace types by name, so two files' "Globals" would be one type
// to the registry.
struct CommandGlobals {
    static int count;
    static std::string label;
    static void Reflect(eng::TypeBuilder<CommandGlobals>& t) {
        t.Name("test.Globals").Static("count", &CommandGlobals::count).Static("label", &CommandGlobals::label);
    }
};
// The table below expects "count: 7" and "label: hi", so these starting values and the expected
// rows must change together.
int CommandGlobals::count = 7;
std::string CommandGlobals::label = "hi";
// Registered before any case runs, whatever their order.
const bool kGlobalsRegistered = (eng::Registry::Ensure<CommandGlobals>(), true);

// One line and the rows it must give, in order. An empty list means that the line is ignored
// without an answer.
struct LineCase {
    const char* line;
    std::vector<std::pair<LogType, std::string>> rows;
};

// GoogleTest finds this function by argument lookup, because it shares a namespace with LineCase,
// and then shows a parameter as its quoted line instead of raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class ConsoleLineTest : public ConsoleTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ConsoleLineTest, ProducesTheseRows) {
    const LineCase& c = GetParam();
    auto rows = Run(c.line);
    // The loop indexes both lists with the same i, so a wrong count has to end the test here;
    // going on could read past the end of the expected rows.
    ASSERT_EQ(rows.size(), c.rows.size()) << "line: \"" << c.line << "\"";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].type, c.rows[i].first) << c.line;
        EXPECT_EQ(rows[i].message, c.rows[i].second) << c.line;
    }
}

// Used for both "ls" and "LS". The rows are compared by position, so the order of the commands is
// checked too.
const std::vector<std::pair<LogType, std::string>> kListing = {
    {LogType::Log, "<color=#HL>LS</color> > parameters 0/0"},
    {LogType::Log, "<color=#HL>SUM</color> > parameters 2/2"},
    {LogType::Log, "<color=#HL>GGV</color> > parameters 1/1"},
};

// The number of parameters is checked before their content: a wrong count gives an Error row, a
// bad value an Exception row. "sum  1" splits into an empty parameter and "1"; that makes two, so
// the count passes and the empty one fails as a number. "sum  1 2" makes three and fails on the
// count. The literals for "É" and "é" end early because the C or c after them is a hex digit and
// would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConsoleLineTest,
    ::testing::Values(
        LineCase{"ls", kListing}, LineCase{"LS", kListing},
        LineCase{"Sum 1 2", {{LogType::Log, "<color=#HL>SUM:</color> 1+2=3"}}},
        LineCase{"sum -7 +3", {{LogType::Log, "<color=#HL>SUM:</color> -7+3=-4"}}},
        // The sum of two 32-bit values is written in full, never wrapped.
        LineCase{"sum 2147483647 1", {{LogType::Log, "<color=#HL>SUM:</color> 2147483647+1=2147483648"}}},
        LineCase{"sum -2147483648 -1", {{LogType::Log, "<color=#HL>SUM:</color> -2147483648+-1=-2147483649"}}},
        LineCase{"sum 1", {{LogType::Error, "<color=#EC>ERROR: sum requires exactly 2 parameters</color>"}}},
        LineCase{"ls x", {{LogType::Error, "<color=#EC>ERROR: ls requires exactly 0 parameter</color>"}}},
        LineCase{"ggv", {{LogType::Error, "<color=#EC>ERROR: ggv requires exactly 1 parameter</color>"}}},
        // Two spaces give an empty parameter: three in all.
        LineCase{"sum  1 2", {{LogType::Error, "<color=#EC>ERROR: sum requires exactly 2 parameters</color>"}}},
        LineCase{" ls", {}}, LineCase{"", {}}, LineCase{" ", {}},
        LineCase{"FooBar 1", {{LogType::Error, "<color=#EC>ERROR: Command foobar not found!</color>"}}},
        // Lower case beyond ASCII too: "ÉCHO" is reported as "écho".
        LineCase{"\xc3\x89"
                 "CHO",
                 {{LogType::Error,
                   "<color=#EC>ERROR: Command \xc3\xa9"
                   "cho not found!</color>"}}},
        LineCase{"sum a 1",
                 {{LogType::Exception, "<color=#EC>ERROR: sum: parameter \"a\" is not a decimal integer</color>"}}},
        LineCase{"sum 1.5 2",
                 {{LogType::Exception, "<color=#EC>ERROR: sum: parameter \"1.5\" is not a decimal integer</color>"}}},
        LineCase{"sum  1",
                 {{LogType::Exception, "<color=#EC>ERROR: sum: parameter \"\" is not a decimal integer</color>"}}},
        LineCase{"sum 1 -",
                 {{LogType::Exception, "<color=#EC>ERROR: sum: parameter \"-\" is not a decimal integer</color>"}}},
        LineCase{"sum 2147483648 0",
                 {{LogType::Exception,
                   "<color=#EC>ERROR: sum: parameter \"2147483648\" is outside the 32-bit range "
                   "(-2147483648 to 2147483647)</color>"}}},
        LineCase{"sum 1 -99999999999999999999999",
                 {{LogType::Exception,
                   "<color=#EC>ERROR: sum: parameter \"-99999999999999999999999\" is outside the "
                   "32-bit range (-2147483648 to 2147483647)</color>"}}},
        LineCase{"ggv test.Globals", {{LogType::Log, "count: 7"}, {LogType::Log, "label: hi"}}},
        // By full name only, and case matters in names.
        LineCase{"ggv Globals", {{LogType::Exception, "<color=#EC>ERROR: ggv: no type named \"Globals\"</color>"}}},
        LineCase{"ggv test.globals",
                 {{LogType::Exception, "<color=#EC>ERROR: ggv: no type named \"test.globals\"</color>"}}}));

TEST_F(ConsoleTest, GgvReadsCurrentValues) {
    ASSERT_TRUE(kGlobalsRegistered);
    // Changed after registration, so the row "count: 12" shows that ggv reads the variable when
    // the command runs and not a stored copy.
    CommandGlobals::count = 12;
    auto rows = Run("ggv test.Globals");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].message, "count: 12");
    // The table case for "ggv test.Globals" expects 7 and may run after this one in the same
    // process.
    CommandGlobals::count = 7;
}

TEST_F(ConsoleTest, AddedCommandsRunAndCountErrorsUseTheBetweenForm) {
    std::vector<std::string> seen;
    // Only the trigger is turned into lower case: "Echo" is stored as "echo", while the parameter
    // "B" arrives unchanged.
    ba::Console::AddCommand(ba::Command("Echo", 1, 3, [&](const std::vector<std::string>& p) { seen = p; }));
    EXPECT_EQ(console->commands.back().trigger, "echo");
    EXPECT_TRUE(Run("ECHO a B").empty());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "B"}));
    auto rows = Run("echo");
    ASSERT_EQ(rows.size(), 1u);
    // With different limits, here 1 and 3, the message says "between"; equal limits give the
    // "exactly" form seen in the table above.
    EXPECT_EQ(rows[0].message, "<color=#EC>ERROR: echo requires between 1 and 3 parameters</color>");
    // The three built-in commands and "echo" give one row each.
    EXPECT_EQ(Run("ls").size(), 4u);
}

TEST_F(ConsoleTest, AThrowingCommandBecomesAnExceptionRow) {
    // An int is no std::exception and carries no text, so the row can only name the command. The
    // runtime_error below supplies its own message instead.
    ba::Console::AddCommand(ba::Command("boom", 0, 0, [](const std::vector<std::string>&) { throw 42; }));
    ba::Console::AddCommand(
        ba::Command("fail", 0, 0, [](const std::vector<std::string>&) { throw std::runtime_error("disk full"); }));
    auto rows = Run("boom");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, LogType::Exception);
    EXPECT_EQ(rows[0].message, "<color=#EC>ERROR: boom failed</color>");
    rows = Run("fail");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].message, "<color=#EC>ERROR: disk full</color>");
}

// What a destructive command does with each answer: only "yes" runs it.
TEST_F(ConsoleTest, ADestructiveCommandRunsOnlyWhenConfirmed) {
    int wiped = 0;
    ba::Console::AddCommand(ba::ConfirmedCommand("Wipe", "deletes the test data", [&] { ++wiped; }));
    EXPECT_TRUE(console->commands.back().destructive);
    struct Case {
        const char* line;
        int wipedAfter;
        LogType type;
        const char* message;  // empty: no row
    };
    const Case cases[] = {
        {"wipe", 0, LogType::Warning, "wipe deletes the test data; to do it, type: wipe yes"},
        {"wipe no", 0, LogType::Exception,
         "<color=#EC>ERROR: wipe: only \"yes\" confirms (got \"no\"); nothing was changed</color>"},
        {"wipe YES", 0, LogType::Exception,
         "<color=#EC>ERROR: wipe: only \"yes\" confirms (got \"YES\"); nothing was changed</color>"},
        {"wipe yes please", 0, LogType::Error, "<color=#EC>ERROR: wipe requires between 0 and 1 parameters</color>"},
        {"WIPE yes", 1, LogType::Log, ""},
    };
    // All cases share one console and one counter, so wipedAfter is a running total and the order
    // matters. The command word matches in any case but the answer does not: "wipe YES" is refused
    // and "WIPE yes" runs. "wipe yes please" fails on the number of parameters, before the answer
    // is considered.
    for (const Case& c : cases) {
        const auto rows = Run(c.line);
        EXPECT_EQ(wiped, c.wipedAfter) << c.line;
        // An empty text starts with its terminating zero; such a case expects no row at all, so
        // there is nothing to compare below.
        if (!*c.message) {
            EXPECT_TRUE(rows.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(rows.size(), 1u) << c.line;
        EXPECT_EQ(rows[0].type, c.type) << c.line;
        EXPECT_EQ(rows[0].message, c.message) << c.line;
    }
}

TEST(ConsoleNoInstanceTest, AddCommandWithoutAConsoleIsAnError) {
    // An engine without a console: the log works, but AddCommand has nowhere to put the command.
    eng::Engine engine;
    std::vector<std::string> errors;
    // The subscriber writes into the local vector, which is destroyed before the engine. It is
    // therefore removed again before the checks, while the vector still exists.
    auto id = eng::Log::Subscribe([&](const std::string& m, const std::string&, eng::LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });
    // The error is expected, so its echo is switched off around the call and set back to Errors
    // afterwards.
    eng::Log::SetEcho(eng::Log::Echo::None);
    ba::Console::AddCommand(ba::Command("x", 0, 0, nullptr));
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    eng::Log::Unsubscribe(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"x\""), std::string::npos);
}

TEST_F(ConsoleTest, CommandOutputCarriesItsSourceReference) {
    Run("sum 1 2");
    // The stored element keeps the source reference in a small-size tag after the message, while
    // the rows returned by Run are compared without it.
    const std::string& text = console->elements.back().text;
    EXPECT_EQ(text.rfind("<color=#HL>SUM:</color> 1+2=3<size=18>\n(src/console/", 0), 0u) << text;
    // The ending ")</size>" is eight characters long, so together with the prefix check this fixes
    // both ends and leaves the file name and line number open.
    EXPECT_EQ(text.substr(text.size() - 8), ")</size>");
}

}  // namespace

namespace {

// Lines stitched from the pieces that break parsers: nothing may crash, and
// every line answers with at most the rows its command can produce.
TEST_F(ConsoleTest, RandomLinesNeverCrashTheConsole) {
    const char* pieces[] = {"sum",  "SUM",      "ls", "ggv",   "test.Globals", " ",           "  ",
                            "-",    "+",        "0",  "7",     "2147483647",   "-2147483648", "99999999999999999999",
                            "1.5",  "\xff\xfe", "\t", "\n",    "<color=red>",  "{0}",         "{99}",
                            "%s%n", "\\",       "\"", "(long)"};
    const std::string longPiece(300, 'x');
    // A fixed seed produces the same 1500 lines on each run, so a failure can be repeated.
    eng::Random::Seed(20261223);
    for (int i = 0; i < 1500; ++i) {
        std::string line;
        const int n = eng::Random::Range(0, 6);
        for (int k = 0; k < n; ++k) {
            const int p = eng::Random::Range(0, static_cast<int>(std::size(pieces)));
            // The last entry, "(long)", is only a marker and is replaced by the 300 characters.
            // Indexing relies on the upper bound of Range being exclusive.
            line += p == static_cast<int>(std::size(pieces)) - 1 ? longPiece : std::string(pieces[p]);
            // A space follows about two pieces in three, so some pieces run together, such as
            // "sum7", and others are split into parameters.
            if (eng::Random::Range(0, 3) > 0) line += ' ';
        }
        // Every line ends in a zero byte or a "z", so none is empty, and about half carry a zero
        // byte that a C string would stop at.
        line.push_back(static_cast<char>(eng::Random::Range(0, 2) ? '\0' : 'z'));
        const auto rows = Run(line);
        // The limit comes from the listing, which has one row for each of the three commands.
        // Reading test.Globals gives two rows and a refusal gives one.
        EXPECT_LE(rows.size(), 3u) << line;
    }
}

}  // namespace
