/*
 * Runs small balance labs through the command functions and compares what they write: whole, split
 * into shards and merged, or stopped and resumed. The fixture gives each run a name that stands
 * for a JSON and a CSV file in a scratch folder; later steps read those files back by that name,
 * so a run must come before the merge or resume that uses it. Equality is checked on the text of
 * the files, not on parsed values. The tests without the fixture cover the tuning hash, the choice
 * of a shard from text or environment variables, and the progress lines.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/headless/balance_command.h"
#include "platform/headless/balance_merge.h"
#include "platform/headless/lab_fingerprint.h"
#include "platform/headless/lab_progress.h"
#include "platform/headless/shard_choice.h"
#include "platform/headless/stop_signals.h"
#include "tests/common/scratch_folders.h"

namespace ba::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Binary mode keeps "\n" as one byte on any platform. The stream is a temporary, so the file is
// flushed and closed when the statement ends and can be read by the next one.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Plays like the serial executor, and after `after` jobs acts as if SIGINT had come.
class InterruptedAfter final : public LabExecutor {
public:
    explicit InterruptedAfter(std::size_t after) : after_(after) {}
    // Hands back one outcome per job, in job order, and does not leave the loop on the stop: jobs
    // after it still go through play. The test below counts 3 of 6 as done, so outcomes from after
    // the signal must be told apart by what play returns.
    std::vector<JobOutcome> Run(const std::vector<LabJob>& jobs, const PlayFn& play, const ProgressFn&) override {
        std::vector<JobOutcome> outcomes;
        for (const LabJob& job : jobs) {
            // The check comes before the play, so with after_ = 3 the signal is raised ahead of
            // the fourth job. With after_ at or above the number of jobs it is not raised at all.
            if (outcomes.size() == after_) StopSignals::Raise(SIGINT);
            outcomes.push_back(play(job));
        }
        return outcomes;
    }
    int workers() const override { return 1; }

private:
    std::size_t after_;
};

class BalanceShards : public ::testing::Test {
protected:
    // Must stay above dir, which is a reference to its path: members are initialised in the order
    // of their declaration.
    ba_test::ScratchFolder folder_{"ba-shards"};
    const fs::path& dir = folder_.path;

    // Two ranks, two policies, A and B, two matches a cell and a short career each.
    static BalanceOptions SmallRun() {
        // Comparing with a second tuning doubles the work: 2 ranks x 2 policies x 2 tunings x 2
        // matches = 16 matches, and 2 policies x 2 tunings = 4 careers.
        BalanceOptions o;
        o.seed = 7;
        o.rankMin = 1;
        o.rankMax = 2;
        o.policies = {PlayerPolicy::Bot, PlayerPolicy::Idle};
        o.matches = 2;
        o.progression = 1;
        o.progressionMax = 2;
        o.compareDir = (fs::path(BA_SOURCE_DIR) / "assets").string();
        o.jobs = 4;
        return o;
    }
    struct Ran {
        int code;
        std::string out, err;
    };
    // Takes the options by value, so the file names set here do not reach the caller's copy. A
    // second run under the same name writes over the first one's files, which the resume test
    // relies on. A null executor leaves the choice to the command.
    Ran Run(BalanceOptions o, const std::string& name, LabExecutor* executor = nullptr) {
        o.jsonFile = (dir / (name + ".json")).string();
        o.csvFile = (dir / (name + ".csv")).string();
        std::ostringstream out, err;
        const int code = RunBalanceCommand(o, out, err, nullptr, executor);
        return {code, out.str(), err.str()};
    }
    // Only the JSON reports are read, in the order of names; the merged CSV has to be made from
    // them.
    Ran Merge(const std::vector<std::string>& names, const std::string& into) {
        MergeOptions m;
        for (const std::string& n : names) m.files.push_back((dir / (n + ".json")).string());
        m.jsonFile = (dir / (into + ".json")).string();
        m.csvFile = (dir / (into + ".csv")).string();
        std::ostringstream out, err;
        const int code = RunBalanceMerge(m, out, err, nullptr);
        return {code, out.str(), err.str()};
    }
    std::string Text(const std::string& file) { return ba_test::ReadText(dir / file); }
    Json Report(const std::string& name) { return Json::parse(Text(name + ".json")); }
    // Json is the ordered kind, so a report that is parsed, changed and saved keeps its keys in
    // their order.
    void Save(const std::string& name, const Json& j) { WriteText(dir / (name + ".json"), j.dump(1) + "\n"); }
};

TEST_F(BalanceShards, FourShardsMergedAreOneRunByteForByte) {
    const Ran one = Run(SmallRun(), "one");
    ASSERT_EQ(one.code, 0) << one.err;
    std::size_t matches = 0;
    for (int i = 0; i < 4; ++i) {
        BalanceOptions o = SmallRun();
        o.shardIndex = i;
        o.shardCount = 4;
        o.jobs = 1 + i;  // the split does not depend on the workers
        const Ran shard = Run(o, "shard" + std::to_string(i));
        ASSERT_EQ(shard.code, 0) << shard.err;
        const Json r = Report("shard" + std::to_string(i));
        EXPECT_EQ(r["shard"], (Json{{"index", i}, {"count", 4}}));
        EXPECT_TRUE(r["partial"].is_null());
        for (const auto& cell : r["cells"]) matches += cell["matches"].size();
        EXPECT_EQ(r["progression"].size(), 1u) << "the four careers are dealt one to each shard";
    }
    EXPECT_EQ(matches, 16u) << "every match of the cells is in exactly one shard";

    // Given out of order on purpose: the merge has to place the reports by the index inside them,
    // not by their position in the list.
    const Ran merged = Merge({"shard2", "shard0", "shard3", "shard1"}, "merged");
    ASSERT_EQ(merged.code, 0) << merged.err;
    EXPECT_EQ(Text("merged.json"), Text("one.json"));
    EXPECT_EQ(Text("merged.csv"), Text("one.csv"));
    EXPECT_EQ(merged.out, one.out) << "the tables";
    const Json r = Report("one");
    // SmallRun compares against the assets folder of the source tree, so both sides must hash
    // alike, and like the hash of the default tuning on the next line.
    EXPECT_EQ(r["fingerprint"]["tuning"]["A"], r["fingerprint"]["tuning"]["B"]) << "B is a copy of the game's own";
    EXPECT_EQ(r["fingerprint"]["tuning"]["A"], TuningHash(""));
    EXPECT_FALSE(r["fingerprint"]["commit"].get<std::string>().empty());

    // Reports that do not make one run, each refused with its reason.
    struct Case {
        const char* what;
        std::function<void(Json&)> change;  // to shard 1's report
        std::vector<std::string> files;
        std::string says;
    };
    // "bad" is the changed copy of shard 1 and takes its place, so the four files would make a
    // full set if the change were not there.
    const std::vector<std::string> all{"shard0", "bad", "shard2", "shard3"};
    // The two cases with an empty change save shard 1 as it was: there the list of files is at
    // fault, once without shard 2 and once with shard 1 under two names.
    const Case cases[] = {
        {"another commit", [](Json& j) { j["fingerprint"]["commit"] = "0123abc"; }, all, "vs \"0123abc\""},
        {"another tuning", [](Json& j) { j["fingerprint"]["tuning"]["B"] = "fnv1a64:0000000000000000"; }, all,
         "tuning B"},
        {"another build type", [](Json& j) { j["fingerprint"]["buildType"] = "Other"; }, all, "buildType"},
        {"other options", [](Json& j) { j["options"]["maxSeconds"] = 30.0; }, all, "maxSeconds"},
        {"a shard of another split",
         [](Json& j) {
             // The match and career lists are emptied as well, so no job in the report can be
             // refused as foreign to the new split; what is left to object to is the count itself.
             j["shard"]["count"] = 5;
             for (auto& cell : j["cells"]) cell["matches"] = Json::array();
             j["progression"] = Json::array();
         },
         all, "is one of 4 shards"},
        {"a partial shard",
         [](Json& j) {
             // Only the marker changes. The jobs of the shard are still there, so this shows that
             // the marker alone is enough for a refusal.
             j["partial"] = {{"jobsDone", 1}, {"jobsPlanned", 6}};
         },
         all, "is partial: finish it with --resume"},
        {"a shard short of a match",
         [](Json& j) {
             // A shard need not hold matches of every cell, so the first cell that has some is
             // looked for; erasing from an empty list would be undefined. The break keeps it to
             // one match, which the message counts.
             for (auto& cell : j["cells"])
                 if (!cell["matches"].empty()) {
                     cell["matches"].erase(cell["matches"].begin());
                     break;
                 }
         },
         all, "lacks 1 of its jobs"},
        {"a match of another shard",
         [this](Json& j) { j["cells"][0]["matches"].push_back(Report("shard0")["cells"][0]["matches"][0]); }, all,
         "is not a job of shard 1/4"},
        {"a missing shard", [](Json&) {}, {"shard0", "bad", "shard3"}, "missing shard 2/4"},
        {"a shard given twice",
         [](Json&) {},
         {"shard0", "bad", "shard2", "shard3", "shard1"},
         "shard 1/4 is given twice"},
        {"not a report",
         [](Json& j) {
             // Replaces the whole document: valid JSON, but without the parts of a report.
             j = Json{{"seed", 1}};
         },
         all, "not a JSON report of the balance lab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, so that changes do not add up.
        Json changed = Report("shard1");
        c.change(changed);
        Save("bad", changed);
        // Cleared first, so that the check for the file at the end speaks of this case alone.
        // Removing a file that does not exist is no error.
        fs::remove(dir / "refused.json");
        const Ran refused = Merge(c.files, "refused");
        EXPECT_EQ(refused.code, 1);
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
        EXPECT_FALSE(fs::exists(dir / "refused.json")) << "nothing written";
    }
}

TEST_F(BalanceShards, AStoppedRunWritesWhatIsDoneAndResumesToTheUninterruptedBytes) {
    BalanceOptions o = SmallRun();
    // With no second tuning and one rank, 2 policies x 2 matches = 4 matches and 2 careers remain:
    // the 6 jobs of the messages below.
    o.compareDir.clear();
    o.rankMax = 1;
    o.jobs = 1;
    const Ran whole = Run(o, "whole");
    ASSERT_EQ(whole.code, 0) << whole.err;

    InterruptedAfter stop(3);
    const Ran stopped = Run(o, "stopped", &stop);
    // 130 is the shell's convention for an end by SIGINT: 128 plus signal number 2.
    EXPECT_EQ(stopped.code, 130) << stopped.err;
    EXPECT_NE(stopped.err.find("stopped by SIGINT with 3 of 6 jobs done"), std::string::npos) << stopped.err;
    EXPECT_NE(stopped.err.find("--resume " + (dir / "stopped.json").string()), std::string::npos) << stopped.err;
    const Json partial = Report("stopped");
    EXPECT_EQ(partial["partial"], (Json{{"jobsDone", 3}, {"jobsPlanned", 6}}));
    EXPECT_NE(Text("stopped.json"), Text("whole.json"));

    // The same run again, from what the stopped one kept: only the rest is played.
    o.resumeFile = (dir / "stopped.json").string();
    // Reads stopped.json and then writes over it, so the command must have taken in the old report
    // before it opens the new one. Code 0 also shows that the earlier SIGINT does not carry over
    // into this run.
    const Ran resumed = Run(o, "stopped");
    ASSERT_EQ(resumed.code, 0) << resumed.err;
    EXPECT_EQ(Text("stopped.json"), Text("whole.json"));
    EXPECT_EQ(Text("stopped.csv"), Text("whole.csv"));
    EXPECT_EQ(resumed.out, whole.out);

    // A report of another run is no start for this one.
    BalanceOptions other = o;
    other.matches = 3;
    // whole.json is complete and valid; it is refused only because its options, 2 matches a cell,
    // differ from the 3 asked for here.
    other.resumeFile = (dir / "whole.json").string();
    const Ran refused = Run(other, "other");
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("is a report of another run (matchesPerCell 2 vs 3)"), std::string::npos) << refused.err;
}

TEST(BalanceFingerprint, ATuningHashFollowsEveryJsonFileOfTheFolder) {
    ba_test::ScratchFolder folder("ba-tuning");
    fs::copy(fs::path(BA_SOURCE_DIR) / "assets", folder.path / "t", fs::copy_options::recursive);
    const std::string own = TuningHash((folder.path / "t").string());
    EXPECT_EQ(own, TuningHash("")) << "a copy of the game's resources hashes alike";
    // rfind with position 0 can match only at the start, so 0 means that the hash begins with this
    // prefix.
    EXPECT_EQ(own.rfind("fnv1a64:", 0), 0u);
    std::ofstream(folder.path / "t" / "audio" / "notes.txt") << "not tuning";
    EXPECT_EQ(TuningHash((folder.path / "t").string()), own) << "only .json files count";
    // A space at the end leaves the JSON values as they were: the hash follows the bytes of the
    // files, not their meaning.
    std::ofstream(folder.path / "t" / "arenas" / "units-50.json", std::ios::app) << " ";
    EXPECT_NE(TuningHash((folder.path / "t").string()), own) << "a byte more in a nested file";
    std::string error;
    // A folder that cannot be read gives an empty hash and a reason in error, not an exception.
    EXPECT_EQ(TuningHash((folder.path / "none").string(), &error), "");
    EXPECT_NE(error.find("cannot read the tuning folder"), std::string::npos) << error;
}

TEST(BalanceShardChoice, ExplicitAndSchedulerGivenShards) {
    struct Case {
        std::string text;
        int count;
        std::map<std::string, std::string> env;
        int index, shards;  // -1: refused
        std::string says;
    };
    // A count of 0 means none was given. Slurm tasks are counted from the lowest id in steps: (7 -
    // 5) / 1 = 2 and (14 - 10) / 2 = 2, with 0 and 1 assumed for a missing minimum and step.
    // PARALLEL_SEQ starts at 1, so 1 becomes shard 0, while JOB_COMPLETION_INDEX is used as it is.
    const Case cases[] = {
        {"2/4", 0, {}, 2, 4, ""},
        {"0/1", 0, {}, 0, 1, ""},
        {"4/4", 0, {}, -1, 0, "shard 4 is not one of 0 to 3"},
        {"1/0", 0, {}, -1, 0, "must be 1 to 100000"},
        {"1-4", 0, {}, -1, 0, "wants I/N"},
        {"a/4", 0, {}, -1, 0, "wants I/N"},
        {"1/4", 5, {}, -1, 0, "disagree"},
        {"auto", 0, {{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, 3, 4, ""},
        {"auto",
         0,
         {{"SLURM_ARRAY_TASK_ID", "7"}, {"SLURM_ARRAY_TASK_MIN", "5"}, {"SLURM_ARRAY_TASK_COUNT", "4"}},
         2,
         4,
         ""},
        {"auto",
         0,
         {{"SLURM_ARRAY_TASK_ID", "14"},
          {"SLURM_ARRAY_TASK_MIN", "10"},
          {"SLURM_ARRAY_TASK_STEP", "2"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         2,
         4,
         ""},
        {"auto", 0, {{"SLURM_ARRAY_TASK_ID", "3"}}, -1, 0, "SLURM_ARRAY_TASK_COUNT is not set"},
        {"auto", 3, {{"JOB_COMPLETION_INDEX", "2"}}, 2, 3, ""},
        {"auto", 0, {{"JOB_COMPLETION_INDEX", "2"}}, -1, 0, "--shard-count"},
        {"auto", 3, {{"JOB_COMPLETION_INDEX", "3"}}, -1, 0, "shard 3 is not one of 0 to 2"},
        {"auto", 4, {{"PARALLEL_SEQ", "1"}}, 0, 4, ""},
        {"auto", 4, {}, -1, 0, "none of SLURM_ARRAY_TASK_ID"},
        {"auto", 4, {{"JOB_COMPLETION_INDEX", "x"}}, -1, 0, "none of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " count " + std::to_string(c.count));
        // Answers like getenv, with null for a variable that is not set, so the cases do not
        // depend on the machine's environment. The returned pointers stay valid because c.env is
        // not changed.
        const auto env = [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        // The same values that the refused branch expects afterwards, which shows that a refusal
        // leaves both untouched.
        int index = -1, shards = 0;
        std::string why;
        const bool resolved = ResolveShard(c.text, c.count, env, index, shards, why);
        if (c.index < 0) {
            EXPECT_FALSE(resolved);
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
            EXPECT_EQ(index, -1) << "a refused shard sets nothing";
            EXPECT_EQ(shards, 0);
        } else {
            EXPECT_TRUE(resolved) << why;
            EXPECT_EQ(why, "");
            EXPECT_EQ(index, c.index);
            EXPECT_EQ(shards, c.shards);
        }
    }
}

TEST(BalanceProgress, LinesCountMatchesAndGiveTheTimeLeft) {
    std::ostringstream err;
    // 10 matches in all, 2 of them done before this run, and an interval of 0 ms so that no line
    // is held back: 2 + 1 = 3, then 3 + 4 = 7.
    LabProgress p(err, LabProgress::Style::Lines, 10, 2, std::chrono::milliseconds(0));
    // The 2 earlier matches say nothing about the speed of this run, so there is no estimate until
    // one is added.
    EXPECT_EQ(p.Eta(), "-") << "nothing played in this run yet";
    p.Add(1);
    p.Add(4);
    p.End();
    EXPECT_NE(err.str().find("balance: 3/10 matches (30 %)"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("balance: 7/10 matches (70 %)"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("ETA "), std::string::npos);
    EXPECT_EQ(p.done(), 7u);
}

}  // namespace
}  // namespace ba::test
