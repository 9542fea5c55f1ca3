#include "src/console/console_cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace {

struct CliResult {
    int code;
    std::string out;
};

CliResult Cli(std::vector<std::string> lines) {
    std::ostringstream out;
    int code = ba::RunConsoleCommand({.lines = std::move(lines)}, out);
    return {code, out.str()};
}

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(ConsoleCliTest, RunsLinesAndPrintsTheirRows) {
    auto r = Cli({"ls", "Sum 1 2", "sum 1"});
    EXPECT_EQ(r.code, 1);  // the last line is refused
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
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

TEST(ConsoleCliTest, ExitCodes) {
    struct Case {
        std::vector<std::string> lines;
        int code;
    };
    const Case cases[] = {
        {{"ls"}, 0},
        {{"sum 2 3"}, 0},
        {{"ggv No.Such"}, 1},
        {{"nope"}, 1},
        {{"nope", "ls"}, 1},  // one refused line fails the run
    };
    for (const Case& c : cases) EXPECT_EQ(Cli(c.lines).code, c.code) << c.lines[0];
}

}  // namespace

namespace {

struct Tally {
    static int total;
    static void Reflect(eng::TypeBuilder<Tally>& t) { t.Name("test.Tally").Static("total", &Tally::total); }
};
int Tally::total = 0;

TEST(ConsoleCliTest, PrepareRunsBeforeTheLinesAndItsRowsAreNotPrinted) {
    std::ostringstream out;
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
    int code = ba::RunConsoleCommand({.lines = {"sum 1 2"}}, out, [&err] {
        err << "console: cannot read the profile\n";
        return false;
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.str().empty()) << out.str();
    EXPECT_EQ(err.str(), "console: cannot read the profile\n");
}

}  // namespace
