/*
 * Turns the options of a run into a list of seeded jobs and plays one job as a simulation.
 * PlanJobs settles order and seeds before anything runs, and PlayJob reads only the options and
 * its job, so jobs can be played on separate threads. CheckAssets is the trial start made
 * beforehand: it builds a short-lived game on a tuning folder and reports the first error.
 */
#include "platform/headless/balance_lab.h"

#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/boot/game_session.h"

namespace ba {

namespace {

// The state h is passed in, so the hash can start from a value that already carries the run's
// seed. Bytes are read as unsigned so that none is sign-extended into the upper bits.
std::uint64_t Fnv1a(std::uint64_t h, const std::string& text) {
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// SplitMix64's finaliser: neighbouring inputs give unrelated seeds.
std::uint64_t Scramble(std::uint64_t x) {
    // Each step can be undone in 64-bit wrapping arithmetic, so two different inputs never give
    // the same result.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

std::uint64_t JobSeed(std::uint64_t runSeed, const LabJob& job, int opponentRank) {
    const bool match = job.kind == LabJob::Kind::Match;
    // This text is the job's identity: a match's begins like "match|rank=2|vs=-1". Changing its
    // format changes the seeds. Careers use fixed rank and opponent values, so theirs do not move
    // with the opponent option.
    const std::string name = std::string(match ? "match" : "career") + "|rank=" + std::to_string(match ? job.rank : 0) +
                             "|vs=" + std::to_string(match ? opponentRank : -1) + "|policy=" + PolicyName(job.policy) +
                             "|index=" + std::to_string(job.index);
    return Scramble(Fnv1a(Scramble(runSeed) ^ 0xcbf29ce484222325ull, name));
}

std::vector<LabJob> PlanJobs(const BalanceOptions& o) {
    std::vector<LabJob> jobs;
    // The default options give 6 ranks x 3 policies x 100 matches = 1800 jobs, and a comparison
    // folder doubles that.
    const int variants = o.compareDir.empty() ? 1 : 2;
    for (int v = 0; v < variants; ++v)
        for (PlayerPolicy policy : o.policies)
            for (int i = 0; i < o.progression; ++i) jobs.push_back({LabJob::Kind::Career, v, 0, policy, i, 0});
    for (int v = 0; v < variants; ++v)
        for (int rank = o.rankMin; rank <= o.rankMax; ++rank)
            for (PlayerPolicy policy : o.policies)
                for (int i = 0; i < o.matches; ++i) jobs.push_back({LabJob::Kind::Match, v, rank, policy, i, 0});
    // Seeds come last because JobSeed reads the fields filled in above.
    for (LabJob& job : jobs) job.seed = JobSeed(o.seed, job, o.opponentRank);
    return jobs;
}

JobOutcome PlayJob(const BalanceOptions& options, const LabJob& job, const std::function<void()>& afterMatch) {
    const bool career = job.kind == LabJob::Kind::Career;
    SimOptions sim;
    sim.seed = job.seed;
    sim.matches = career ? options.progressionMax : 1;
    sim.rank = career ? 0 : job.rank;
    sim.player = job.policy;
    sim.maxSeconds = options.maxSeconds;
    sim.assetsDir = job.variant == 0 ? options.assetsDir : options.compareDir;
    sim.arena = options.arena;
    sim.control = options.control;
    // A career meets whom matchmaking finds, as a player's does.
    sim.opponentRank = career ? -1 : options.opponentRank;
    sim.skipLogin = true;
    // A career ends at the top rank or at its match cap, whichever comes first; -1 sets no such
    // rank for a single match.
    sim.stopAtRank = career ? kLabTopRank : -1;
    sim.stopAtGameOver = true;
    sim.afterMatch = afterMatch;
    // Only single matches are recorded. A cell with a negative rank matches whatever the policy,
    // while other cells must agree on both.
    if (!career && !options.replaysDir.empty())
        for (const BalanceOptions::ReplayCell& cell : options.replayCells)
            if (cell.rank < 0 || (cell.rank == job.rank && cell.policy == job.policy)) {
                // Named as the CSV row names the match: variant, rank, policy, index.
                sim.replaysDir = options.replaysDir;
                sim.replayName = std::string("cell-") + (job.variant == 0 ? "A" : "B") + "-" +
                                 std::to_string(job.rank) + "-" + PolicyName(job.policy) + "-" +
                                 std::to_string(job.index);
            }
    // The per-frame digest goes only into replays; the reports do not hold it.
    sim.digest = !sim.replaysDir.empty();
    JobOutcome outcome;
    // A failed simulation keeps its error but none of its matches, so a career cut short by a
    // failure does not enter the results in part.
    if (!RunSimulation(sim, outcome.matches, outcome.error)) outcome.matches.clear();
    // Rounded in double before going back to float: 12.34567 seconds becomes 12.346.
    for (MatchResult& r : outcome.matches)
        r.duration = static_cast<float>(std::round(static_cast<double>(r.duration) * 1000.0) / 1000.0);
    return outcome;
}

bool CheckAssets(const std::string& dir, const std::string& arena, std::string& error) {
    std::error_code ec;
    // The error_code overload reports a path that cannot be read as not a folder instead of
    // throwing.
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
        error = dir + " is not a folder";
        return false;
    }
    // A session of its own: its folders go with it.
    GameSession session({.seed = 1, .scratchPrefix = "buffarena-check", .assetsDir = dir, .arena = arena});
    if (!session.ok()) {
        error = session.error();
        return false;
    }
    std::string problem;
    // Whatever the scenes log as an error while they build and settle.
    const eng::Log::HandlerId id =
        eng::Log::Subscribe([&problem](const std::string& message, const std::string&, eng::LogType type) {
            // Only the first error is kept, as later ones often follow from it.
            if (problem.empty() && (type == eng::LogType::Error || type == eng::LogType::Exception)) problem = message;
        });
    // A start that succeeds is followed by three frames, so errors logged just after the scenes
    // are built count too.
    if (session.Start({.headless = true}))
        for (int frame = 0; frame < 3; ++frame) session.engine().Step();
    else if (problem.empty()) problem = session.error();
    // The handler holds a reference to the local problem, so it must be removed before this
    // function returns.
    eng::Log::Unsubscribe(id);
    if (problem.empty()) return true;
    error = problem;
    return false;
}

}  // namespace ba
