/*
 * Rebuilds a run's outcomes from its JSON report without trusting positions in the file. Parse
 * restores the options, gathers the file's matches and careers under keys that name their jobs,
 * then plans the jobs anew from those options and moves each held outcome to its place in the
 * plan. Whatever disagrees with the plan is thrown as an exception, which ReadLabReport turns into
 * its error text. RunDifference compares two reports that have been read this way.
 */
#include "platform/headless/lab_report_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "platform/headless/balance_report.h"
#include "platform/headless/lab_fingerprint.h"
#include "src/profile/game_settings.h"
#include "src/profile/player_stats.h"

namespace ba {

namespace {

using Json = nlohmann::ordered_json;

// kind (0 match, 1 career), variant, rank, policy, index.
using JobKey = std::tuple<int, int, int, int, int>;

// Has to build the same key as Parse does from the file. A career's rank is set to 0 on both
// sides, because the report names careers by variant, policy and index only.
JobKey KeyOf(const LabJob& j) {
    const bool match = j.kind == LabJob::Kind::Match;
    return {match ? 0 : 1, j.variant, match ? j.rank : 0, static_cast<int>(j.policy), j.index};
}

int VariantOf(const Json& v) {
    if (v == "A") return 0;
    if (v == "B") return 1;
    throw std::runtime_error("a variant is neither A nor B");
}

PlayerPolicy PolicyOf(const Json& v) {
    if (const auto p = PolicyNamed(v.get<std::string>())) return *p;
    throw std::runtime_error("unknown policy " + v.dump());
}

// A missing key or a value of the wrong type throws from at() or get(), so a result is either
// complete or refused. The rank before the match and the opponent's rank are read here too, beside
// the fields that describe the outcome.
MatchResult MatchOf(const Json& m) {
    MatchResult r;
    r.rankBefore = m.at("rankBefore").get<int>();
    r.opponentRank = m.at("opponentRank").get<int>();
    r.winner = m.at("winner").get<std::string>();
    if (r.winner != "allies" && r.winner != "enemies" && r.winner != "none")
        throw std::runtime_error("a winner is " + m.at("winner").dump());
    r.duration = static_cast<float>(m.at("duration").get<double>());
    const char* sides[2] = {"allies", "enemies"};
    for (int t = 0; t < 2; ++t) {
        r.spawned[t] = m.at("spawned").at(sides[t]).get<int>();
        r.lost[t] = m.at("lost").at(sides[t]).get<int>();
        r.nukes[t] = m.at("nukes").at(sides[t]).get<int>();
    }
    r.rankAfter = m.at("rankAfter").get<int>();
    r.xpAfter = static_cast<float>(m.at("xpAfter").get<double>());
    return r;
}

BalanceOptions OptionsOf(const Json& j) {
    const Json& o = j.at("options");
    BalanceOptions b;
    b.seed = j.at("seed").get<std::uint64_t>();
    b.rankMin = o.at("ranks").at(0).get<int>();
    b.rankMax = o.at("ranks").at(1).get<int>();
    // Null in the file stands for -1 in the options.
    b.opponentRank = o.at("opponentRank").is_null() ? -1 : o.at("opponentRank").get<int>();
    // Emptied first, so that the file's policies are the whole list whatever a default
    // BalanceOptions holds; the jobs planned from it depend on that.
    b.policies.clear();
    for (const Json& p : o.at("policies")) b.policies.push_back(PolicyOf(p));
    b.arena = o.at("arena").get<std::string>();
    const auto control = ControlModeNamed(o.at("control").get<std::string>());
    if (!control) throw std::runtime_error("unknown control " + o.at("control").dump());
    b.control = *control;
    b.matches = o.at("matchesPerCell").get<int>();
    b.maxSeconds = static_cast<float>(o.at("maxSeconds").get<double>());
    const Json& assets = o.at("assets");
    b.assetsDir = assets.at("A").is_null() ? "" : assets.at("A").get<std::string>();
    b.compareDir = assets.at("B").is_null() ? "" : assets.at("B").get<std::string>();
    b.progression = o.at("careersPerPolicy").get<int>();
    b.progressionMax = o.at("careerMatchesAtMost").get<int>();
    b.jobs = 1;
    return b;
}

// The options and the shard have to be read before the jobs are planned, since the plan and the
// shard test below use them. Throws on the first thing that does not fit, leaving r filled up to
// that point.
void Parse(const Json& j, LabReportFile& r) {
    r.options = OptionsOf(j);
    r.optionsJson = j.at("options");
    r.fingerprint = j.at("fingerprint");
    if (const Json& shard = j.at("shard"); !shard.is_null()) {
        r.shardIndex = shard.at("index").get<int>();
        r.shardCount = shard.at("count").get<int>();
        // Indices count from 0, so with a count of 3 the last shard is 2, and 3 is refused. A
        // report without a shard keeps 0 of 1.
        if (r.shardCount < 1 || r.shardIndex < 0 || r.shardIndex >= r.shardCount)
            throw std::runtime_error("shard " + shard.dump() + " is not one of its count");
    }
    r.options.shardIndex = r.shardIndex;
    r.options.shardCount = r.shardCount;
    // Only whether the value is null matters here; its content is not read.
    r.partial = !j.at("partial").is_null();

    // Every job the file holds, by what names it.
    std::map<JobKey, std::pair<std::uint64_t, std::vector<MatchResult>>> held;
    // Each match becomes a list of one, so that matches and careers share the same map. The
    // leading 0 or 1 in the key keeps a match and a career of equal numbers apart.
    for (const Json& cell : j.at("cells"))
        for (const Json& m : cell.at("matches"))
            held[{0, VariantOf(cell.at("variant")), cell.at("rank").get<int>(),
                  static_cast<int>(PolicyOf(cell.at("policy"))), m.at("index").get<int>()}] = {
                m.at("seed").get<std::uint64_t>(), {MatchOf(m)}};
    for (const Json& p : j.at("progression"))
        for (const Json& c : p.at("careers")) {
            std::vector<MatchResult> matches;
            for (const Json& m : c.at("matches")) matches.push_back(MatchOf(m));
            // Left out of held, so its job gets no entry in played, just like a job the file never
            // mentions.
            if (matches.empty()) continue;  // a career that could not be played
            held[{1, VariantOf(p.at("variant")), 0, static_cast<int>(PolicyOf(p.at("policy"))),
                  c.at("index").get<int>()}] = {c.at("seed").get<std::uint64_t>(), std::move(matches)};
        }
    // The place k is counted over the whole planned list, not within the shard, so the places of
    // different shards of one run do not collide.
    const std::vector<LabJob> jobs = PlanJobs(r.options);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        const auto it = held.find(KeyOf(jobs[k]));
        // A job the file does not hold is no error: a shard or a partial report has gaps.
        if (it == held.end()) continue;
        // The key alone does not prove that this is the same match: the seed must also be the one
        // planned from the options.
        if (it->second.first != jobs[k].seed)
            throw std::runtime_error(JobName(jobs[k]) + " has seed " + std::to_string(it->second.first) +
                                     ", not the run's " + std::to_string(jobs[k].seed));
        if (!InShard(k, r.shardIndex, r.shardCount))
            throw std::runtime_error(JobName(jobs[k]) + " is not a job of shard " + std::to_string(r.shardIndex) + "/" +
                                     std::to_string(r.shardCount));
        r.played[k] = {std::move(it->second.second), "", false};
        // Taking out each job that was placed leaves in held just those the plan does not know,
        // which is what the test after the loop relies on.
        held.erase(it);
    }
    if (!held.empty()) throw std::runtime_error("it holds matches its options do not plan");
}

}  // namespace

bool ReadLabReport(const std::string& file, LabReportFile& report, std::string& error) {
    // Clears what an earlier read left. After a failure the report may be partly filled, so it is
    // of use only when true is returned.
    report = LabReportFile{};
    report.file = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The JSON library's own exceptions derive from std::exception, so bad syntax, missing keys
    // and the errors thrown in Parse all end in the one handler.
    try {
        const Json j = Json::parse(text.str());
        if (!j.is_object() || !j.contains("cells") || !j.contains("fingerprint"))
            throw std::runtime_error("not a JSON report of the balance lab");
        Parse(j, report);
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
    return true;
}

// Looks at the fingerprint first, then the seed, then the options key by key, and names the first
// difference found. The shard and the partial mark are not compared, so two shards of one run show
// no difference.
std::string RunDifference(const LabReportFile& a, const LabReportFile& b) {
    if (std::string f = FingerprintDifference(a.fingerprint, b.fingerprint); !f.empty()) return f;
    Json oa = a.optionsJson, ob = b.optionsJson;
    // Removed from the copies only; the reports keep their paths.
    oa.erase("assets");
    ob.erase("assets");
    if (a.options.seed != b.options.seed)
        return "seed " + std::to_string(a.options.seed) + " vs " + std::to_string(b.options.seed);
    for (auto it = oa.begin(); it != oa.end(); ++it)
        if (!ob.contains(it.key()) || ob[it.key()] != it.value())
            return it.key() + " " + it.value().dump() + " vs " + ob.value(it.key(), Json()).dump();
    // Catches what the loop over a's keys cannot see: a key that only b has, or equal keys in
    // another order, since ordered_json compares objects in order.
    if (oa != ob) return "options differ";
    return {};
}

std::string JobName(const LabJob& job) {
    if (job.kind == LabJob::Kind::Career)
        return std::string("career ") + VariantName(job.variant) + " " + PolicyName(job.policy) + " " +
               std::to_string(job.index);
    return std::string("cell ") + VariantName(job.variant) + " " + RankDisplayName(job.rank) + " " +
           PolicyName(job.policy) + " match " + std::to_string(job.index);
}

}  // namespace ba
