/*
 * Takes a balance run from its options to its exit code. RunBalanceCommand checks the output
 * paths, picks an executor and calls RunBalanceLab, which keeps the shard's jobs, takes what a
 * resumed report already holds, plays the rest and gathers both in plan order. WriteLabOutputs
 * then prints the tables and writes the reports. A job's index in PlanJobs is the key throughout:
 * sharding, resumed outcomes and new outcomes all meet on it, so the plan must come out the same
 * for the same options.
 */
#include "platform/headless/balance_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/core/log.h"
#include "engine/io/output_file.h"
#include "platform/headless/balance_report.h"
#include "platform/headless/lab_fingerprint.h"
#include "platform/headless/lab_report_file.h"
#include "platform/headless/stop_signals.h"

namespace ba {

namespace {

using Clock = std::chrono::steady_clock;

// The index is printed as stored, from zero: the first of four shards reads 0/4.
std::string ShardText(int index, int count) { return std::to_string(index) + "/" + std::to_string(count); }

// The outcomes a report to resume from holds, once it is known to be of this run.
bool ResumedOutcomes(const BalanceOptions& o, const nlohmann::ordered_json& fingerprint,
                     std::map<std::size_t, JobOutcome>& resumed, std::string& problem) {
    LabReportFile file;
    if (!ReadLabReport(o.resumeFile, file, problem)) return false;
    LabReportFile self;
    self.options = o;
    self.fingerprint = fingerprint;
    // This run's options go through the report's own JSON and back, so they are compared in the
    // form a report file holds them.
    self.optionsJson = nlohmann::ordered_json::parse(LabReportJson(o, LabResults{})).at("options");
    std::string why = RunDifference(file, self);
    // The shard is compared apart from the rest: a report of shard 1/4 is refused by a run of
    // shard 0/4 even when everything else agrees.
    if (why.empty() && (file.shardIndex != o.shardIndex || file.shardCount != o.shardCount))
        why = "shard " + ShardText(file.shardIndex, file.shardCount) + " vs " + ShardText(o.shardIndex, o.shardCount);
    if (!why.empty()) {
        problem = o.resumeFile + " is a report of another run (" + why + ")";
        return false;
    }
    // Handed over only after every check has passed, so a refused report leaves the caller's map
    // untouched.
    resumed = std::move(file.played);
    return true;
}

}  // namespace

// Zero or fewer jobs means the default count. A single worker gets the serial executor, which
// plays on the calling thread and starts no other.
std::unique_ptr<LabExecutor> ExecutorFor(const BalanceOptions& options) {
    const int workers = options.jobs > 0 ? options.jobs : DefaultWorkers();
    if (workers == 1) return MakeSerialExecutor();
    return MakeThreadExecutor(workers);
}

// Progress is counted in matches, not jobs: with a cap of 100 a career weighs as much as 100
// single matches.
std::size_t JobWeight(const BalanceOptions& options, const LabJob& job) {
    return job.kind == LabJob::Kind::Career ? static_cast<std::size_t>(options.progressionMax) : 1;
}

int RunBalanceLab(const BalanceOptions& o, LabExecutor& executor, LabResults& results, LabProgress* progress,
                  std::string& problem) {
    for (const std::string* dir : {&o.assetsDir, &o.compareDir}) {
        // Only an empty comparison folder is skipped. An empty assets folder means the game's own
        // resources, which are checked too.
        if (dir == &o.compareDir && dir->empty()) continue;
        std::string why;
        if (!CheckAssets(*dir, o.arena, why)) {
            problem = "the tuning in " + (dir->empty() ? std::string("the game's resources") : *dir) +
                      " cannot be used: " + why;
            return 2;
        }
    }
    const nlohmann::ordered_json fingerprint = LabFingerprint(o);
    std::map<std::size_t, JobOutcome> resumed;
    if (!o.resumeFile.empty() && !ResumedOutcomes(o, fingerprint, resumed, problem)) return 1;

    const std::vector<LabJob> plan = PlanJobs(o);
    std::vector<std::size_t> mine, toPlay;
    std::vector<LabJob> jobs;
    for (std::size_t k = 0; k < plan.size(); ++k) {
        if (!InShard(k, o.shardIndex, o.shardCount)) continue;
        // mine holds every job of the shard, toPlay those with no resumed outcome, and jobs runs
        // parallel to toPlay. With 7 planned jobs, shard 1 of 3 has mine = {1, 4}; if job 1 was
        // resumed, toPlay = {4}.
        mine.push_back(k);
        if (resumed.count(k)) {
            if (progress) progress->Already(JobWeight(o, plan[k]));
            continue;
        }
        toPlay.push_back(k);
        jobs.push_back(plan[k]);
    }
    const auto play = [&o, progress](const LabJob& job) {
        // Asked at the start of each job: once a signal has come, the jobs left return at once as
        // abandoned, and the executor runs through its list without playing them.
        if (StopSignals::Received()) return JobOutcome{{}, "", true};
        JobOutcome out = PlayJob(o, job, [progress] {
            if (progress) progress->Add(1);
        });
        // A career that reached the top early, or a job that failed: the rest of its share.
        const std::size_t weight = JobWeight(o, job);
        // A career capped at 100 that ends after 37 matches has added 37 so far and adds the other
        // 63 here, so the total is still reached.
        if (progress && out.matches.size() < weight) progress->Add(weight - out.matches.size());
        return out;
    };
    // The executor gets no progress function because play already reports each match, which is
    // finer than each job.
    std::vector<JobOutcome> outcomes = executor.Run(jobs, play, nullptr);
    int playedNow = 0;
    double secondsNow = 0;
    // Counted before the outcomes are moved away below, and before they join the resumed ones, so
    // the speed covers only what this run played.
    for (const JobOutcome& out : outcomes)
        for (const MatchResult& r : out.matches) {
            ++playedNow;
            secondsNow += r.simulated;
        }
    // Outcome i belongs to job i of the list played, and toPlay[i] turns that into its plan index:
    // with toPlay = {4, 7}, outcome 1 is stored under 7.
    for (std::size_t i = 0; i < toPlay.size() && i < outcomes.size(); ++i) resumed[toPlay[i]] = std::move(outcomes[i]);

    // What is done, in the plan's order.
    std::vector<LabJob> doneJobs;
    std::vector<JobOutcome> doneOutcomes;
    for (std::size_t k : mine) {
        const auto it = resumed.find(k);
        // A job that failed with an error still counts as done. Only missing or abandoned jobs are
        // left out, and they are what makes the results partial.
        if (it == resumed.end() || it->second.abandoned) continue;
        doneJobs.push_back(plan[k]);
        doneOutcomes.push_back(std::move(it->second));
    }
    results = Gather(o, doneJobs, doneOutcomes);
    results.fingerprint = fingerprint;
    results.jobsPlanned = mine.size();
    results.jobsDone = doneJobs.size();
    results.partial = results.jobsDone < results.jobsPlanned;
    results.matchesThisRun = playedNow;
    results.gameSeconds = secondsNow;
    return 0;
}

int WriteLabOutputs(const BalanceOptions& o, const LabResults& results, std::ostream& out, std::ostream& tables,
                    std::ostream& err, const LabPlotWriter& plot) {
    tables << CellTable(o, results, 0);
    if (!o.compareDir.empty()) tables << "\n" << CellTable(o, results, 1);
    if (const std::string p = ProgressionTable(o, results); !p.empty()) tables << "\n" << p;
    if (const std::string c = ComparisonTable(o, results); !c.empty()) tables << "\n" << c;
    tables.flush();

    // A report that cannot be written sets the code to 1, but the ones after it are still tried.
    int code = 0;
    std::string error;
    // The text is built only for the reports asked for; the others get an empty string and are
    // skipped in the loop.
    const std::pair<const std::string*, std::string> reports[] = {
        {&o.jsonFile, o.jsonFile.empty() ? std::string() : LabReportJson(o, results)},
        {&o.csvFile, o.csvFile.empty() ? std::string() : LabReportCsv(results)}};
    for (const auto& [file, text] : reports) {
        if (file->empty()) continue;
        if (!eng::OutputFile::Write(*file, text, out, error)) {
            err << "balance: " << error << "\n";
            code = 1;
        }
    }
    if (!o.plotFile.empty()) {
        std::string why;
        bool drawn = false;
        if (plot) drawn = plot(o, results, o.plotFile, why);
        else why = "no plot writer in this build";
        if (!drawn) {
            err << "balance: " << why << "\n";
            code = 1;
        }
    }
    return code;
}

int RunBalanceCommand(const BalanceOptions& o, std::ostream& out, std::ostream& err, const LabPlotWriter& plot,
                      LabExecutor* given) {
    // Checked before anything is played, so a bad path does not cost a whole run.
    for (const std::string* file : {&o.jsonFile, &o.csvFile, &o.plotFile}) {
        if (file->empty()) continue;
        if (std::string problem; !eng::OutputFile::CheckWritable(*file, problem)) {
            err << "balance: " << problem << "\n";
            return 1;
        }
    }
    std::error_code ec;
    // The folder is looked for first because create_directories also returns false when it already
    // exists.
    if (!o.replaysDir.empty() && !std::filesystem::is_directory(o.replaysDir, ec) &&
        !std::filesystem::create_directories(o.replaysDir, ec)) {
        err << "balance: cannot make the replays folder " << o.replaysDir << ": " << ec.message() << "\n";
        return 1;
    }
    // With a report on standard output the tables move to the error stream, so that what is piped
    // on holds no table text.
    const bool reportOnStdout = eng::OutputFile::IsStdout(o.jsonFile) || eng::OutputFile::IsStdout(o.csvFile);
    std::ostream& tables = reportOnStdout ? err : out;

    std::unique_ptr<LabExecutor> own;
    // An executor handed in stays the caller's; one made here is owned by own, which lives until
    // the command returns.
    LabExecutor* executor = given;
    if (!executor) {
        own = ExecutorFor(o);
        executor = own.get();
    }
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    const std::vector<LabJob> plan = PlanJobs(o);
    // Uses the same shard filter and weights as RunBalanceLab, resumed jobs included, since those
    // are reported through Already. Three careers capped at 100 and 600 matches make a total of
    // 900.
    std::size_t total = 0, jobsOfShard = 0;
    for (std::size_t k = 0; k < plan.size(); ++k)
        if (InShard(k, o.shardIndex, o.shardCount)) {
            total += JobWeight(o, plan[k]);
            ++jobsOfShard;
        }
    const LabProgress::Style style = o.progressBar     ? LabProgress::Style::Bar
                                     : o.progressLines ? LabProgress::Style::Lines
                                                       : LabProgress::Style::None;
    LabProgress progress(err, style, total);
    LabResults results;
    std::string problem;
    const auto start = Clock::now();
    int ran = 0;
    int stoppedBy = 0;
    {
        // The signal is read while signals still lives, and the code after the block works from
        // that copy.
        const StopSignals signals;
        ran = RunBalanceLab(o, *executor, results, &progress, problem);
        stoppedBy = StopSignals::Received();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    // When nothing was played the function leaves here, before any table or report is written.
    if (ran != 0) {
        err << "balance: " << problem << "\n";
        return ran;
    }
    progress.End();

    int code = WriteLabOutputs(o, results, out, tables, err, plot);
    // No more workers are reported than the shard has jobs: 16 workers with 3 jobs count as 3. An
    // empty shard gives 0, which is raised to 1 for the speed line.
    const int workers =
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(executor->workers()), jobsOfShard));
    err << SpeedLine(results.matchesThisRun, results.gameSeconds, wall, std::max(workers, 1)) << "\n";
    if (!results.errors.empty()) {
        err << "balance: " << results.errors.size() << " job(s) could not be played: " << results.errors.front()
            << "\n";
        code = 1;
    }
    // Both conditions matter: a signal that arrives when every job still gets done leaves the
    // results whole, and the ordinary code is returned.
    if (results.partial && stoppedBy != 0) {
        err << "balance: stopped by "
            << (stoppedBy == SIGINT    ? "SIGINT"
                : stoppedBy == SIGTERM ? "SIGTERM"
                                       : "a signal")
            << " with " << results.jobsDone << " of " << results.jobsPlanned
            << " jobs done; the reports are marked partial"
            << (o.jsonFile.empty() || eng::OutputFile::IsStdout(o.jsonFile)
                    ? " (write --json FILE to resume from it later)"
                    : "; the same command with --resume " + o.jsonFile + " plays the rest")
            << "\n";
        // The signal's code takes the place of a 1 set by a failed report or job.
        return StopSignals::ExitCode(stoppedBy);
    }
    return code;
}

}  // namespace ba
