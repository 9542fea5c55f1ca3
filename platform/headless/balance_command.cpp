#include "platform/headless/balance_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/core/log.h"
#include "engine/io/output_file.h"
#include "platform/headless/balance_report.h"

namespace ba {

namespace {

using Clock = std::chrono::steady_clock;

std::string MinutesSeconds(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    const std::string ss = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}

// A bar on the error stream, redrawn at most ten times a second, with the
// time left at the pace so far.
class ProgressBar {
public:
    ProgressBar(std::ostream& err, std::size_t total) : err_(err), total_(total), start_(Clock::now()) {}
    void Show(std::size_t done) {
        const auto now = Clock::now();
        if (done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        const int width = 30;
        const int filled = total_ > 0 ? static_cast<int>(done * width / total_) : width;
        err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << done << "/" << total_;
        if (done > 0 && done < total_)
            err_ << "  ETA " << MinutesSeconds(elapsed / static_cast<double>(done) * static_cast<double>(total_ - done)) << "  ";
        else
            err_ << "  " << MinutesSeconds(elapsed) << "       ";
        err_ << std::flush;
    }
    void End() { err_ << "\n"; }

private:
    std::ostream& err_;
    std::size_t total_;
    Clock::time_point start_, last_{};
};

}  // namespace

std::unique_ptr<LabExecutor> ExecutorFor(const BalanceOptions& options) {
    const int workers = options.jobs > 0 ? options.jobs : DefaultWorkers();
    if (workers == 1) return MakeSerialExecutor();
    return MakeThreadExecutor(workers);
}

bool RunBalanceLab(const BalanceOptions& options, LabExecutor& executor, LabResults& results,
                   const LabExecutor::ProgressFn& progress, std::string* problem) {
    for (const std::string* dir : {&options.assetsDir, &options.compareDir}) {
        if (dir == &options.compareDir && dir->empty()) continue;
        const std::string why = CheckAssets(*dir, options.arena);
        if (!why.empty()) {
            if (problem)
                *problem = "the tuning in " + (dir->empty() ? std::string("the game's resources") : *dir) +
                           " cannot be used: " + why;
            return false;
        }
    }
    const std::vector<LabJob> jobs = PlanJobs(options);
    const std::vector<JobOutcome> outcomes =
        executor.Run(jobs, [&options](const LabJob& job) { return PlayJob(options, job); }, progress);
    results = Gather(options, jobs, outcomes);
    return true;
}

int RunBalanceCommand(const BalanceOptions& o, std::ostream& out, std::ostream& err, const LabPlotWriter& plot,
                      LabExecutor* given) {
    for (const std::string* file : {&o.jsonFile, &o.csvFile, &o.plotFile}) {
        if (file->empty()) continue;
        if (std::string problem; !eng::OutputFile::CheckWritable(*file, problem)) {
            err << "balance: " << problem << "\n";
            return 1;
        }
    }
    const bool reportOnStdout = eng::OutputFile::IsStdout(o.jsonFile) || eng::OutputFile::IsStdout(o.csvFile);
    std::ostream& tables = reportOnStdout ? err : out;

    std::unique_ptr<LabExecutor> own;
    LabExecutor* executor = given;
    if (!executor) {
        own = ExecutorFor(o);
        executor = own.get();
    }
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    const std::size_t total = PlanJobs(o).size();
    ProgressBar bar(err, total);
    LabResults results;
    std::string problem;
    const auto start = Clock::now();
    const bool ran = RunBalanceLab(o, *executor, results,
                                   [&](std::size_t done) {
                                       if (o.progressBar) bar.Show(done);
                                   },
                                   &problem);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (!ran) {
        err << "balance: " << problem << "\n";
        return 2;
    }
    if (o.progressBar) bar.End();

    tables << CellTable(o, results, 0);
    if (!o.compareDir.empty()) tables << "\n" << CellTable(o, results, 1);
    if (const std::string p = ProgressionTable(o, results); !p.empty()) tables << "\n" << p;
    if (const std::string c = ComparisonTable(o, results); !c.empty()) tables << "\n" << c;
    tables.flush();
    const int workers = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(executor->workers()), total));
    err << SpeedLine(results.matchesPlayed, results.gameSeconds, wall, std::max(workers, 1)) << "\n";

    int code = 0;
    std::string error;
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
        const std::string why = plot ? plot(o, results, o.plotFile) : "no plot writer in this build";
        if (!why.empty()) {
            err << "balance: " << why << "\n";
            code = 1;
        }
    }
    if (!results.errors.empty()) {
        err << "balance: " << results.errors.size() << " job(s) could not be played: " << results.errors.front() << "\n";
        code = 1;
    }
    return code;
}

}  // namespace ba
