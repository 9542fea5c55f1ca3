/*
 * Copies the settings that decide a run between SimOptions and ReplayFile, so a field added to one
 * function usually needs its counterpart in the other.
 */
#include "platform/headless/replay_run.h"

namespace ba {

ReplayFile ReplayOfRun(const SimOptions& o) {
    ReplayFile r;
    StampBuild(r);
    r.seed = o.seed;
    r.arena = o.arena;
    r.rank = o.rank;
    r.opponentRank = o.opponentRank;
    r.policy = PolicyName(o.player);
    // Empty means that the run set no control, and RunOfReplay then leaves it unset.
    r.control = o.control ? ControlModeName(*o.control) : "";
    r.maxSeconds = o.maxSeconds;
    r.skipLogin = o.skipLogin;
    r.stopAtGameOver = o.stopAtGameOver;
    return r;
}

bool RunOfReplay(const ReplayFile& r, SimOptions& o, std::string& error) {
    o = SimOptions{};
    o.seed = r.seed;
    // Plays up to and including the recorded match: match 2 needs three.
    o.matches = r.match + 1;
    o.rank = r.rank;
    // An unknown policy name becomes Bot.
    o.player = PolicyNamed(r.policy).value_or(PlayerPolicy::Bot);
    o.maxSeconds = r.maxSeconds;
    o.arena = r.arena;
    o.opponentRank = r.opponentRank;
    o.skipLogin = r.skipLogin;
    o.stopAtGameOver = r.stopAtGameOver;
    // Only the address is kept, so r has to outlive o.
    o.replay = &r;
    if (!r.control.empty()) {
        o.control = ControlModeNamed(r.control);
        if (!o.control) {
            error = "names an unknown control \"" + r.control + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace ba
