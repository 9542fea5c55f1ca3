/*
 * Turns a MatchResult into a JSON object or a CSV row; in the per-side arrays index 0 is the
 * allies and index 1 the enemies.
 */
#include "platform/headless/match_report.h"

#include <cmath>

#include "engine/core/real_text.h"

namespace ba {

nlohmann::ordered_json MatchResultJson(const MatchResult& r) {
    nlohmann::ordered_json o;
    o["winner"] = r.winner;
    // Scales to thousandths, rounds and scales back: 12.3456 becomes 12.346.
    o["duration"] = std::round(static_cast<double>(r.duration) * 1000.0) / 1000.0;
    o["spawned"] = {{"allies", r.spawned[0]}, {"enemies", r.spawned[1]}};
    o["lost"] = {{"allies", r.lost[0]}, {"enemies", r.lost[1]}};
    o["nukes"] = {{"allies", r.nukes[0]}, {"enemies", r.nukes[1]}};
    o["rankAfter"] = r.rankAfter;
    o["xpAfter"] = r.xpAfter;
    return o;
}

// The order must stay that of kMatchResultCsvHeader; nothing in the code ties the two together.
void MatchResultCsv(std::ostream& csv, const MatchResult& r) {
    using eng::RealText::Fixed;
    csv << r.winner << ',' << Fixed(r.duration, 3) << ',' << r.spawned[0] << ',' << r.spawned[1] << ',' << r.lost[0]
        << ',' << r.lost[1] << ',' << r.nukes[0] << ',' << r.nukes[1] << ',' << r.rankAfter << ','
        << Fixed(r.xpAfter, 0);
}

}  // namespace ba
