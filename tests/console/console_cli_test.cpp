#include "src/console/console_cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace {

struct CliResult {
    int code;
    std::string out, err;
};

CliResult Cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = ba::RunConsoleCommand(args, out, err);
    return {code, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(ConsoleCliTest, RunsLinesAndPrintsTheirRows) {
    auto r = Cli({"--exec", "ls", "--exec", "Sum 1 2", "--exec", "sum 1"});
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
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(ConsoleCliTest, ExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* errHas;  // empty: err stays empty
    };
    const Case cases[] = {
        {{"--exec", "ls"}, 0, ""},
        {{"console", "--exec=sum 2 3"}, 0, ""},
        {{"--exec", "ggv No.Such"}, 1, ""},
        {{"--exec", "nope"}, 1, ""},
        {{"--help"}, 0, ""},
        {{}, 2, "nothing to run"},
        {{"--exec"}, 2, "--exec needs a command line"},
        {{"--frobnicate"}, 2, "unknown argument"},
    };
    for (const Case& c : cases) {
        auto r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << (c.args.empty() ? "" : c.args[0]);
        if (*c.errHas) {
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        } else {
            EXPECT_TRUE(r.err.empty()) << r.err;
        }
    }
    EXPECT_NE(Cli({"-h"}).out.find("usage: buffarena console"), std::string::npos);
}

}  // namespace

namespace {

struct Tally {
    static int total;
    static void Reflect(eng::TypeBuilder<Tally>& t) { t.Name("test.Tally").Static("total", &Tally::total); }
};
int Tally::total = 0;

TEST(ConsoleCliTest, PrepareRunsBeforeTheLinesAndItsRowsAreNotPrinted) {
    std::ostringstream out, err;
    int code = ba::RunConsoleCommand({"--exec", "ggv test.Tally"}, out, err, [] {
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
    int code = ba::RunConsoleCommand({"--exec", "sum 1 2"}, out, err, [&err] {
        err << "console: cannot read the profile\n";
        return false;
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.str().empty()) << out.str();
    EXPECT_EQ(err.str(), "console: cannot read the profile\n");
}

}  // namespace
