/*
 * Turns the lab's results into text: aligned tables for a person, JSON and CSV for other programs.
 * The statistics arrive already computed; the code here picks, rounds and labels them, and adds up
 * little more than draws, marks and rates. No state is kept between calls, so the order of calls
 * is free. The tables share one column formatter and print short numbers, while the JSON rounds
 * the same figures by its own rules, so the two can differ in the digits they show. In two-element
 * arrays the player's side comes first and the opponent's second.
 */
#include "platform/headless/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/real_text.h"
#include "platform/headless/match_report.h"
#include "src/profile/game_settings.h"
#include "src/profile/player_stats.h"

namespace ba {

namespace {

using eng::RealText::Fixed;

// The sign is chosen from the rounded text, not from v, so a small gain that rounds away gets no
// plus: 0.04 at one digit gives "0.0", 2.5 gives "+2.5".
std::string Signed(double v, int digits) {
    const std::string text = Fixed(v, digits);
    return text[0] == '-' || text.find_first_not_of("0.") == std::string::npos ? text : "+" + text;
}

// Takes a share from 0 to 1: 0.525 becomes "52.5 %".
std::string Percent(double share) { return Fixed(share * 100, 1) + " %"; }

std::string Pair(const std::array<double, 2>& v, int digits) { return Fixed(v[0], digits) + "/" + Fixed(v[1], digits); }

// Columns padded to their widest entry; the first `left` columns are
// left-aligned, the rest right-aligned. Text is ASCII, so bytes are columns.
class TextTable {
public:
    // The header is stored as row 0, so it is measured and padded like the data and rows_ is not
    // empty when Text() runs.
    TextTable(std::vector<std::string> header, std::size_t left) : left_(left) { rows_.push_back(std::move(header)); }
    void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
    std::string Text() const {
        // The header fixes the number of columns. A shorter row is fine; cells beyond the header's
        // last column are neither measured nor printed.
        std::vector<std::size_t> width(rows_.front().size(), 0);
        for (const auto& row : rows_)
            for (std::size_t c = 0; c < row.size() && c < width.size(); ++c)
                width[c] = std::max(width[c], row[c].size());
        std::string out;
        for (const auto& row : rows_) {
            std::string line;
            for (std::size_t c = 0; c < row.size() && c < width.size(); ++c) {
                // Cannot wrap below zero, as the first pass made width[c] at least the size of
                // this cell.
                const std::string pad(width[c] - row[c].size(), ' ');
                if (c > 0) line += "  ";
                // Padding goes after the text in the left-aligned columns and before it in the
                // others, so numbers line up at their right edge.
                line += c < left_ ? row[c] + pad : pad + row[c];
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
        }
        return out;
    }

private:
    std::vector<std::vector<std::string>> rows_;
    std::size_t left_;
};

std::string OpponentWords(const BalanceOptions& o) {
    // A negative opponentRank stands for matchmaking; 0 is a real rank, hence >= 0. LabReportJson
    // draws the same line and writes null for a negative one.
    return o.opponentRank >= 0 ? "every opponent at " + RankDisplayName(o.opponentRank)
                               : "opponents drawn by matchmaking";
}

// Three significant digits, small ones as powers of ten ("0.0590", "7.6e-05").
std::string PValue(double p) {
    char text[32];
    // From 0.001 up three digits are kept, below that two. %g changes to an exponent when the
    // value is under 0.0001, so 0.00052 stays "0.00052" and 0.000076 becomes "7.6e-05".
    std::snprintf(text, sizeof text, p >= 0.001 || p == 0 ? "%.3g" : "%.2g", p);
    return text;
}

// Fixes the meaning of the two slots: index 0 is the allies, index 1 the enemies.
nlohmann::ordered_json Sides(const std::array<double, 2>& v) { return {{"allies", v[0]}, {"enemies", v[1]}}; }

double Round(double v, int digits) {
    const double scale = std::pow(10.0, digits);
    // Halves go away from zero. With 4 digits, 0.66666 scales to 6666.6, rounds to 6667 and comes
    // back as 0.6667.
    return std::round(v * scale) / scale;
}

// Four significant digits: small p-values keep their size.
double Sig(double v) {
    char text[32];
    // Going through text and back gives a JSON number instead of a string: 0.0000123456 becomes
    // 1.235e-05, where Round with 4 digits would give 0.
    std::snprintf(text, sizeof text, "%.4g", v);
    return std::strtod(text, nullptr);
}

// The lab's ranks first, then what sim writes of a match.
nlohmann::ordered_json MatchJson(const MatchResult& r) {
    nlohmann::ordered_json m;
    m["rankBefore"] = r.rankBefore;
    m["opponentRank"] = r.opponentRank;
    // update() appends the keys of MatchResultJson after the two ranks; a key of the same name
    // would replace the value set above.
    m.update(MatchResultJson(r));
    return m;
}

nlohmann::ordered_json SummaryJson(const CellSummary& s) {
    nlohmann::ordered_json j;
    j["matches"] = s.matches;
    j["wins"] = s.wins;
    j["losses"] = s.losses;
    j["draws"] = s.draws;
    j["winRate"] = Round(s.winRate, 4);
    // Two numbers in braces make a JSON array, [lo, hi], whereas the string-keyed pairs below make
    // objects.
    j["winInterval95"] = {Round(s.winInterval.lo, 4), Round(s.winInterval.hi, 4)};
    j["seconds"] = {
        {"median", Round(s.medianSeconds, 3)}, {"p10", Round(s.p10Seconds, 3)}, {"p90", Round(s.p90Seconds, 3)}};
    auto rounded = [](const std::array<double, 2>& v) { return std::array<double, 2>{Round(v[0], 3), Round(v[1], 3)}; };
    j["nukesPerMatch"] = Sides(rounded(s.nukes));
    j["spawnedPerMatch"] = Sides(rounded(s.spawned));
    j["lostPerMatch"] = Sides(rounded(s.lost));
    j["meanOpponentRank"] = Round(s.opponentRank, 3);
    return j;
}

}  // namespace

// Variant 0 is A and any other number reads as B. Both the reports and the tables take their
// labels from here.
const char* VariantName(int variant) { return variant == 0 ? "A" : "B"; }

// Prints one variant per call, so a run with a B needs a second call with variant 1. The title
// names the folder just when there is a B to tell apart from A.
std::string CellTable(const BalanceOptions& o, const LabResults& results, int variant) {
    std::string title = "Win rates";
    if (!o.compareDir.empty())
        title += variant == 0 ? " of A (" + (o.assetsDir.empty() ? std::string("the game's tuning") : o.assetsDir) + ")"
                              : " of B (" + o.compareDir + ")";
    title += ": " + std::to_string(o.matches) + " matches per cell, " + OpponentWords(o) + ", seed " +
             std::to_string(o.seed) + (o.arena == "standard" ? "" : ", arena " + o.arena) + "\n";
    TextTable t({"rank", "policy", "matches", "won", "draws", "win rate", "95 % interval", "median", "p10-p90",
                 "nukes you/AI", "spawned you/AI", "lost you/AI", "AI rank"},
                2);
    for (const LabCell& c : results.cells) {
        if (c.variant != variant) continue;
        const CellSummary& s = c.summary;
        // Lengths come from decided matches. A cell with nothing but draws has none, so it shows
        // "-" instead of a misleading 0 s.
        const bool timed = s.wins + s.losses > 0;
        t.Add({RankDisplayName(c.rank), PolicyName(c.policy), std::to_string(s.matches), std::to_string(s.wins),
               std::to_string(s.draws), Percent(s.winRate),
               Fixed(s.winInterval.lo * 100, 1) + "-" + Fixed(s.winInterval.hi * 100, 1) + " %",
               timed ? Fixed(s.medianSeconds, 0) + " s" : "-",
               timed ? Fixed(s.p10Seconds, 0) + "-" + Fixed(s.p90Seconds, 0) + " s" : "-", Pair(s.nukes, 1),
               Pair(s.spawned, 1), Pair(s.lost, 1), Fixed(s.opponentRank, 2)});
    }
    std::string text = title + t.Text();
    // Summed over this variant's cells, so the footnote agrees with the draws column above it.
    int draws = 0;
    for (const LabCell& c : results.cells)
        if (c.variant == variant) draws += c.summary.draws;
    if (draws > 0)
        text += std::to_string(draws) + " match(es) still running after " + Fixed(o.maxSeconds, 0) +
                " game seconds counted as draws (not won; not in the lengths)\n";
    return text;
}

std::string ProgressionTable(const BalanceOptions& o, const LabResults& results) {
    if (results.progression.empty()) return {};
    std::string title = "Progression: " + std::to_string(o.progression) +
                        " careers per policy from a fresh profile, each until DIAMOND or " +
                        std::to_string(o.progressionMax) + " matches; matches needed to reach each rank\n";
    const bool two = !o.compareDir.empty();
    std::vector<std::string> header{"policy", "rank", "reached", "median", "range"};
    if (two) header.insert(header.begin(), "tuning");
    // The tuning column goes in at the front of the header and of each row, so the number of
    // left-aligned columns must grow from 2 to 3 with it.
    TextTable t(header, two ? 3 : 2);
    for (const ProgressionSummary& p : results.progression)
        for (const RankReach& r : p.ranks) {
            // A rank that no career reached has no median or range, and both show "-". Otherwise 7
            // of 10 careers reads "7/10", with the fewest and most matches as the range.
            std::vector<std::string> row{PolicyName(p.policy), RankDisplayName(r.rank),
                                         std::to_string(r.reached) + "/" + std::to_string(r.careers),
                                         r.reached ? Fixed(r.median, 1) : "-",
                                         r.reached ? std::to_string(r.fewest) + "-" + std::to_string(r.most) : "-"};
            if (two) row.insert(row.begin(), VariantName(p.variant));
            t.Add(row);
        }
    return title + t.Text();
}

std::string ComparisonTable(const BalanceOptions& o, const LabResults& results) {
    if (results.comparison.empty()) return {};
    // The size of the family that Holm's adjustment covers: 12 compared cells would give 12 times
    // kComparisonTests. The JSON report writes the same product.
    const std::size_t tests = results.comparison.size() * kComparisonTests;
    std::string title = "A/B: B (" + o.compareDir + ") minus A (" +
                        (o.assetsDir.empty() ? std::string("the game's tuning") : o.assetsDir) +
                        "), paired over the same seeds (McNemar for win rates, Wilcoxon signed-rank for lengths, "
                        "paired t for means); * marks p < 0.05 after Holm's adjustment over all " +
                        std::to_string(tests) + " tests\n";
    TextTable t({"rank", "policy", "win rate A", "win rate B", "diff", "p", "p adj", "median A", "median B", "diff",
                 "nukes you", "nukes AI", "lost you", "lost AI"},
                2);
    std::map<std::size_t, int> significantIn;  // comparison -> significant tests
    int significant = 0;
    for (std::size_t i = 0; i < results.comparison.size(); ++i) {
        const CellComparison& c = results.comparison[i];
        // c.a and c.b are positions in results.cells, so the cells must not be reordered or
        // filtered once the comparisons have been made.
        const CellSummary& a = results.cells[c.a].summary;
        const CellSummary& b = results.cells[c.b].summary;
        auto mark = [&c](ComparisonTest test) { return c.Significant(test) ? " *" : ""; };
        // Counts the marks of the whole table and of each cell. It goes through the test numbers,
        // so a test added to kComparisonTests is counted even if no column shows it.
        for (int test = 0; test < kComparisonTests; ++test)
            if (c.Significant(static_cast<ComparisonTest>(test))) {
                ++significant;
                ++significantIn[i];
            }
        t.Add({RankDisplayName(c.rank), PolicyName(c.policy), Percent(a.winRate), Percent(b.winRate),
               Signed(c.winRate * 100, 1) + " pts" + mark(kWinRateTest), PValue(c.pWinRate),
               PValue(c.pAdjusted[kWinRateTest]), Fixed(a.medianSeconds, 0) + " s", Fixed(b.medianSeconds, 0) + " s",
               Signed(c.medianSeconds, 0) + " s" + mark(kSecondsTest), Signed(c.nukes[0], 2) + mark(kNukesYouTest),
               Signed(c.nukes[1], 2) + mark(kNukesAiTest), Signed(c.lost[0], 1) + mark(kLostYouTest),
               Signed(c.lost[1], 1) + mark(kLostAiTest)});
    }
    std::string text = title + t.Text();
    // Measures of one cell move together (a cell that wins more also loses
    // fewer units): many marks in one cell are one finding, or one odd cell.
    for (const auto& [at, count] : significantIn)
        if (significant >= 2 && 2 * count > significant) {
            const CellComparison& c = results.comparison[at];
            text += "Note: " + std::to_string(count) + " of the " + std::to_string(significant) +
                    " significant differences are in one cell (" + RankDisplayName(c.rank) + " " +
                    PolicyName(c.policy) +
                    "): one effect seen through several measures, or one odd cell; look at it "
                    "before reading a trend\n";
        }
    // A fingerprint that is no object gives null here and the note is skipped. Since results is
    // const, the lookups cannot add a key: an object fingerprint must have "tuning", and an object
    // there must have "A" and "B".
    const nlohmann::ordered_json& tuning =
        results.fingerprint.is_object() ? results.fingerprint["tuning"] : nlohmann::ordered_json();
    if (tuning.is_object() && tuning["A"] == tuning["B"])
        text += "Note: A and B are the same tuning (hash " + tuning["A"].get<std::string>() +
                "): every difference is chance\n";
    return text;
}

std::string SpeedLine(int matches, double gameSeconds, double wallSeconds, int workers) {
    // Keeps the two divisions below finite when the clock measured nothing; the printed seconds
    // stay as measured. For example, 500 matches with 20000 game seconds in 10 s give 50.0
    // matches/s and a factor of 2000x.
    const double wall = std::max(wallSeconds, 1e-9);
    return std::to_string(matches) + " matches in " + Fixed(wallSeconds, 1) + " s on " + std::to_string(workers) +
           (workers == 1 ? " worker: " : " workers: ") + Fixed(matches / wall, 1) + " matches/s, real-time factor " +
           Fixed(gameSeconds / wall, 0) + "x (game seconds per second)";
}

// Keys come out in the order they are assigned, because ordered_json keeps insertion order; moving
// an assignment changes the report's bytes. Values that do not apply are mostly written as null,
// so their keys stay present. MergeShards relies on ReadLabReport getting the options,
// fingerprint, shard and outcomes back from such a report.
std::string LabReportJson(const BalanceOptions& o, const LabResults& results) {
    nlohmann::ordered_json j;
    j["seed"] = o.seed;
    j["fingerprint"] = results.fingerprint;
    // A shard's or a stopped run's report holds only some of the run's
    // matches; "buffarena balance merge" and --resume complete them.
    j["shard"] = o.shardCount > 1 ? nlohmann::ordered_json{{"index", o.shardIndex}, {"count", o.shardCount}}
                                  : nlohmann::ordered_json();
    j["partial"] = results.partial
                       ? nlohmann::ordered_json{{"jobsDone", results.jobsDone}, {"jobsPlanned", results.jobsPlanned}}
                       : nlohmann::ordered_json();
    nlohmann::ordered_json options;
    // The lowest and highest rank as an array of two, not a list of each rank played.
    options["ranks"] = {o.rankMin, o.rankMax};
    options["opponentRank"] = o.opponentRank >= 0 ? nlohmann::ordered_json(o.opponentRank) : nlohmann::ordered_json();
    options["policies"] = nlohmann::ordered_json::array();
    for (PlayerPolicy p : o.policies) options["policies"].push_back(PolicyName(p));
    options["arena"] = o.arena;
    options["control"] = ControlModeName(o.control);
    options["matchesPerCell"] = o.matches;
    options["maxSeconds"] = o.maxSeconds;
    // null: the game's own resources (A), or no B.
    auto folder = [](const std::string& dir) {
        return dir.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(dir);
    };
    options["assets"] = {{"A", folder(o.assetsDir)}, {"B", folder(o.compareDir)}};
    options["careersPerPolicy"] = o.progression;
    options["careerMatchesAtMost"] = o.progressionMax;
    j["options"] = options;

    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const LabCell& c : results.cells) {
        nlohmann::ordered_json cell;
        cell["variant"] = VariantName(c.variant);
        cell["rank"] = c.rank;
        cell["policy"] = PolicyName(c.policy);
        // The summary is rounded, but each match follows in full, so figures can be worked out
        // again from the list below it.
        cell["summary"] = SummaryJson(c.summary);
        nlohmann::ordered_json matches = nlohmann::ordered_json::array();
        for (const LabMatch& m : c.matches) {
            nlohmann::ordered_json mj;
            mj["index"] = m.index;
            mj["seed"] = m.seed;
            // The lab's index and seed come first, then the ranks and the result of the match.
            mj.update(MatchJson(m.result));
            matches.push_back(mj);
        }
        cell["matches"] = matches;
        cells.push_back(cell);
    }
    j["cells"] = cells;

    nlohmann::ordered_json progression = nlohmann::ordered_json::array();
    for (const ProgressionSummary& p : results.progression) {
        nlohmann::ordered_json pj;
        pj["variant"] = VariantName(p.variant);
        pj["policy"] = PolicyName(p.policy);
        pj["ranks"] = nlohmann::ordered_json::array();
        for (const RankReach& r : p.ranks)
            pj["ranks"].push_back(
                {{"rank", r.rank},
                 {"name", RankDisplayName(r.rank)},
                 {"reached", r.reached},
                 {"careers", r.careers},
                 {"median", r.reached ? nlohmann::ordered_json(Round(r.median, 2)) : nlohmann::ordered_json()},
                 {"range", r.reached ? nlohmann::ordered_json({r.fewest, r.most}) : nlohmann::ordered_json()}});
        pj["careers"] = nlohmann::ordered_json::array();
        // Careers are kept in one flat list, so each summary picks out those with its own variant
        // and policy. A career without a matching summary would be left out here, though
        // LabReportCsv would still list it.
        for (const LabCareer& c : results.careers) {
            if (c.variant != p.variant || c.policy != p.policy) continue;
            nlohmann::ordered_json cj;
            cj["index"] = c.index;
            cj["seed"] = c.seed;
            cj["matches"] = nlohmann::ordered_json::array();
            for (const MatchResult& r : c.matches) cj["matches"].push_back(MatchJson(r));
            pj["careers"].push_back(cj);
        }
        progression.push_back(pj);
    }
    j["progression"] = progression;

    nlohmann::ordered_json comparison = nlohmann::ordered_json::array();
    for (const CellComparison& c : results.comparison) {
        // Differences are rounded to decimals, p-values to significant digits so that small ones
        // do not turn into 0. Significance is asked of the comparison itself, so rounding cannot
        // move it across the threshold.
        auto diff = [&c](double d, ComparisonTest test) {
            const double p = c.RawP()[test], adjusted = c.pAdjusted[test];
            return nlohmann::ordered_json{{"diff", Round(d, 4)},
                                          {"p", Sig(p)},
                                          {"pAdjusted", Sig(adjusted)},
                                          {"significant", c.Significant(test)}};
        };
        nlohmann::ordered_json win = diff(c.winRate, kWinRateTest);
        // Uses the same constant and the same strict < as McNemarP, so the label names the branch
        // that function takes for these counts.
        win["test"] = c.onlyA + c.onlyB < stats::kMcNemarExactBelow ? "McNemar exact" : "McNemar chi-square";
        win["discordant"] = {{"onlyA", c.onlyA}, {"onlyB", c.onlyB}};
        comparison.push_back(
            {{"rank", c.rank},
             {"policy", PolicyName(c.policy)},
             {"pairs", c.pairs},
             {"winRate", win},
             {"medianSeconds", diff(c.medianSeconds, kSecondsTest)},
             {"nukesPerMatch",
              {{"allies", diff(c.nukes[0], kNukesYouTest)}, {"enemies", diff(c.nukes[1], kNukesAiTest)}}},
             {"lostPerMatch", {{"allies", diff(c.lost[0], kLostYouTest)}, {"enemies", diff(c.lost[1], kLostAiTest)}}}});
    }
    j["comparison"] = comparison;
    j["comparisonTests"] =
        results.comparison.empty()
            ? nlohmann::ordered_json()
            : nlohmann::ordered_json{{"pairs", "the matches of A and B on the same seed"},
                                     {"winRate", "McNemar, exact below " + std::to_string(stats::kMcNemarExactBelow) +
                                                     " discordant pairs, else chi-square with continuity correction"},
                                     {"medianSeconds", "Wilcoxon signed-rank on the pairs both decided"},
                                     {"means", "paired t"},
                                     {"adjustment", "Holm, over every test of the run"},
                                     {"tests", results.comparison.size() * kComparisonTests}};
    j["errors"] = results.errors;
    return j.dump(1) + "\n";
}

// One header serves both kinds of row. The eight columns named here must stay in step with what
// the lambda writes, and kMatchResultCsvHeader with MatchResultCsv.
std::string LabReportCsv(const LabResults& results) {
    std::ostringstream csv;
    csv << "kind,variant,policy,rank,opponent_rank,index,match,seed," << kMatchResultCsvHeader << '\n';
    auto row = [&csv](const char* kind, int variant, PlayerPolicy policy, int index, int match, std::uint64_t seed,
                      const MatchResult& r) {
        // Ends in a comma because the result's own columns follow on the same line. The rank is
        // the one held before that match, which can change in the course of a career.
        csv << kind << ',' << VariantName(variant) << ',' << PolicyName(policy) << ',' << r.rankBefore << ','
            << r.opponentRank << ',' << index << ',' << match << ',' << seed << ',';
        MatchResultCsv(csv, r);
        csv << '\n';
    };
    for (const LabCell& c : results.cells)
        for (const LabMatch& m : c.matches) row("cell", c.variant, c.policy, m.index, 1, m.seed, m.result);
    for (const LabCareer& c : results.careers)
        for (std::size_t k = 0; k < c.matches.size(); ++k)
            row("career", c.variant, c.policy, c.index, static_cast<int>(k + 1), c.seed, c.matches[k]);
    return csv.str();
}

}  // namespace ba
