#include "platform/headless/replay_command.h"

#include <ostream>

#include "engine/core/build_info.h"
#include "engine/core/log.h"
#include "engine/core/real_text.h"
#include "platform/headless/lab_fingerprint.h"
#include "platform/headless/replay_file.h"
#include "src/profile/game_settings.h"

namespace ba {

int RunReplayCheck(const ReplayCheckOptions& o, std::ostream& out, std::ostream& err) {
    ReplayFile replay;
    std::string error;
    if (!ReadReplay(o.file, replay, &error)) {
        err << "replay: " << error << "\n";
        return 2;
    }
    const std::string tuning = TuningHash(o.assetsDir, &error);
    if (tuning != replay.tuningHash) {
        err << "replay: " << o.file << " was recorded with other tuning data (" << replay.tuningHash << ", here "
            << (tuning.empty() ? error : tuning) << ")\n";
        return 1;
    }
    if (replay.commit != eng::BuildInfo::Commit())
        err << "replay: recorded by commit " << replay.commit << ", played by " << eng::BuildInfo::Commit() << "\n";

    SimOptions sim;
    sim.seed = replay.seed;
    sim.matches = replay.match + 1;
    sim.rank = replay.rank;
    sim.player = PolicyNamed(replay.policy).value_or(PlayerPolicy::Bot);
    sim.maxSeconds = replay.maxSeconds;
    sim.arena = replay.arena;
    sim.assetsDir = o.assetsDir;
    sim.opponentRank = replay.opponentRank;
    sim.skipLogin = replay.skipLogin;
    sim.stopAtGameOver = replay.stopAtGameOver;
    sim.replay = &replay;
    if (!replay.control.empty()) {
        sim.control = ControlModeNamed(replay.control);
        if (!sim.control) {
            err << "replay: " << o.file << " names an unknown control \"" << replay.control << "\"\n";
            return 2;
        }
    }
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    std::vector<MatchResult> results;
    if (!RunSimulation(sim, results, error)) {
        err << "replay: " << error << "\n";
        return 1;
    }
    using eng::RealText::Fixed;
    auto says = [](const std::string& winner, float seconds, int frames, std::uint64_t digest) {
        return "winner " + winner + ", " + Fixed(seconds, 3) + " s, " + std::to_string(frames) + " frames, digest " +
               std::to_string(digest);
    };
    const std::string recorded = says(replay.winner, replay.duration, replay.frames, replay.digest);
    if (results.size() != static_cast<std::size_t>(replay.match + 1)) {
        err << "replay: the run ended after " << results.size() << " match(es), before match " << replay.match + 1
            << " (recorded: " << recorded << ")\n";
        return 1;
    }
    const MatchResult& r = results.back();
    const std::string played = says(r.winner, r.duration, r.frames, r.digest);
    if (played != recorded) {
        err << "replay: match " << replay.match + 1 << " came out otherwise: " << played << "; recorded: " << recorded
            << "\n";
        return 1;
    }
    out << "replay: match " << replay.match + 1 << " of seed " << replay.seed << " played as recorded: " << played
        << "\n";
    return 0;
}

}  // namespace ba
