/*
 * Turns the JSON reports of several shards back into one run and writes its outputs. The command
 * first checks that each named output can be written, then reads the reports, files them by shard
 * index and refuses a set that is mixed, doubled, partial or incomplete. The full job plan is made
 * again from the first report's options, and each job's outcome is fetched from the shard that
 * owns it, so results are gathered in plan order whatever the order of the files.
 */
#include "platform/headless/balance_merge.h"

#include <ostream>

#include "engine/io/output_file.h"
#include "platform/headless/lab_report_file.h"

namespace ba {

namespace {

std::string Shard(int index, int count) { return "shard " + std::to_string(index) + "/" + std::to_string(count); }

}  // namespace

bool MergeShards(const std::vector<std::string>& files, BalanceOptions& options, LabResults& results,
                 std::string& problem) {
    auto fail = [&problem](const std::string& why) {
        problem = why;
        return false;
    };
    if (files.empty()) return fail("no reports to merge");
    // Sized once and not grown afterwards, because byIndex keeps pointers into this vector.
    std::vector<LabReportFile> shards(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!ReadLabReport(files[i], shards[i], problem)) return false;

    const LabReportFile& first = shards.front();
    const int count = first.shardCount;
    std::vector<const LabReportFile*> byIndex(static_cast<std::size_t>(count), nullptr);
    for (const LabReportFile& s : shards) {
        if (const std::string why = RunDifference(first, s); !why.empty())
            return fail(first.file + " and " + s.file + " are reports of different runs (" + why + ")");
        // Checked before shardIndex is used as a subscript, since byIndex has just as many slots
        // as the first report's shardCount.
        if (s.shardCount != count)
            return fail(first.file + " is one of " + std::to_string(count) + " shards, " + s.file + " one of " +
                        std::to_string(s.shardCount));
        const LabReportFile*& slot = byIndex[static_cast<std::size_t>(s.shardIndex)];
        if (slot) return fail(Shard(s.shardIndex, count) + " is given twice: " + slot->file + " and " + s.file);
        slot = &s;
        if (s.partial)
            return fail(s.file + " (" + Shard(s.shardIndex, count) + ") is partial: finish it with --resume " + s.file);
    }
    std::string missing;
    for (int i = 0; i < count; ++i)
        if (!byIndex[static_cast<std::size_t>(i)]) missing += (missing.empty() ? "" : ", ") + Shard(i, count);
    if (!missing.empty()) return fail("missing " + missing);

    options = first.options;
    // As shard 0 of 1 the plan covers the whole run, and the merged JSON gets a null "shard".
    options.shardIndex = 0;
    options.shardCount = 1;
    const std::vector<LabJob> plan = PlanJobs(options);
    std::vector<LabJob> jobs;
    std::vector<JobOutcome> outcomes;
    for (std::size_t k = 0; k < plan.size(); ++k) {
        // Jobs are dealt out in turn: with 3 shards, job 7 belongs to shard 7 % 3 = 1, which also
        // owns jobs 1 and 4.
        const LabReportFile& s = *byIndex[k % static_cast<std::size_t>(count)];
        const auto it = s.played.find(k);
        if (it == s.played.end()) {
            std::size_t lacking = 0;
            // Starts at k because the outer loop has already found this shard's earlier jobs, so
            // the count is its full shortfall.
            for (std::size_t j = k; j < plan.size(); j += static_cast<std::size_t>(count))
                lacking += s.played.count(j) == 0;
            return fail(s.file + " (" + Shard(s.shardIndex, count) + ") lacks " + std::to_string(lacking) +
                        " of its jobs, " + JobName(plan[k]) + " first (it could not be played): run that shard again");
        }
        jobs.push_back(plan[k]);
        outcomes.push_back(it->second);
    }
    results = Gather(options, jobs, outcomes);
    results.fingerprint = first.fingerprint;
    results.jobsPlanned = results.jobsDone = jobs.size();
    results.partial = false;
    return true;
}

int RunBalanceMerge(const MergeOptions& m, std::ostream& out, std::ostream& err, const LabPlotWriter& plot) {
    for (const std::string* file : {&m.jsonFile, &m.csvFile, &m.plotFile}) {
        if (file->empty()) continue;
        if (std::string problem; !eng::OutputFile::CheckWritable(*file, problem)) {
            err << "balance merge: " << problem << "\n";
            return 1;
        }
    }
    BalanceOptions options;
    LabResults results;
    std::string problem;
    if (!MergeShards(m.files, options, results, problem)) {
        err << "balance merge: " << problem << "\n";
        return 1;
    }
    // Set after the merge, which overwrites options as a whole.
    options.jsonFile = m.jsonFile;
    options.csvFile = m.csvFile;
    options.plotFile = m.plotFile;
    // The tables move to err when a report takes standard output, so that the two do not mix.
    const bool reportOnStdout = eng::OutputFile::IsStdout(m.jsonFile) || eng::OutputFile::IsStdout(m.csvFile);
    return WriteLabOutputs(options, results, out, reportOnStdout ? err : out, err, plot);
}

}  // namespace ba
