/*
 * Checks a recorded match by playing its run again and comparing outcomes. PrepareReplayRun turns
 * the file into simulation options and refuses what cannot be played here; RunReplayCheck runs
 * them and compares the last match with the recorded one. The options point into the ReplayFile,
 * so the caller has to keep it alive and in place until the simulation has ended.
 */
#include "platform/headless/replay_command.h"

#include <ostream>

#include "engine/core/build_info.h"
#include "engine/core/log.h"
#include "engine/core/real_text.h"
#include "platform/headless/lab_fingerprint.h"
#include "platform/headless/replay_run.h"
#include "platform/replay/replay_file.h"

namespace ba {

bool PrepareReplayRun(const ReplayCheckOptions& o, ReplayFile& replay, SimOptions& sim, std::string& error,
                      int& exitCode, std::ostream& notes) {
    if (!ReadReplay(o.file, replay, &error)) {
        exitCode = 2;
        return false;
    }
    // An empty hash is taken as a failure, and its reason is then in error. The message below can
    // still include that reason, because its text is built before error is overwritten.
    const std::string tuning = TuningHash(o.assetsDir, &error);
    if (tuning != replay.tuningHash) {
        error = o.file + " was recorded with other tuning data (" + replay.tuningHash + ", here " +
                (tuning.empty() ? error : tuning) + ")";
        exitCode = 1;
        return false;
    }
    if (replay.commit != eng::BuildInfo::Commit())
        notes << "replay: recorded by commit " << replay.commit << ", played by " << eng::BuildInfo::Commit() << "\n";
    if (!RunOfReplay(replay, sim, error)) {
        error = o.file + ": " + error;
        exitCode = 2;
        return false;
    }
    // Set after RunOfReplay, which resets all of sim and would wipe an earlier value.
    sim.assetsDir = o.assetsDir;
    // A run laid out with the game's font needs a measurer for it; without one it is refused
    // rather than played with other text sizes.
    if (replay.fontLayout) {
        sim.textMeasurer = o.fontMeasurer ? o.fontMeasurer() : nullptr;
        if (!sim.textMeasurer) {
            error = o.file + ": its texts were laid out with the game's font, which is not loaded here";
            exitCode = 1;
            return false;
        }
    }
    return true;
}

int RunReplayCheck(const ReplayCheckOptions& o, std::ostream& out, std::ostream& err) {
    ReplayFile replay;
    SimOptions sim;
    std::string error;
    int code = 0;
    if (!PrepareReplayRun(o, replay, sim, error, code, err)) {
        err << "replay: " << error << "\n";
        return code;
    }
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    std::vector<MatchResult> results;
    if (!RunSimulation(sim, results, error)) {
        err << "replay: " << error << "\n";
        return 1;
    }
    using eng::RealText::Fixed;
    // Both outcomes go through the same wording and are compared as text, so lengths count as
    // equal when their three decimals agree, while frames and digest must match exactly.
    auto says = [](const std::string& winner, float seconds, int frames, std::uint64_t digest) {
        return "winner " + winner + ", " + Fixed(seconds, 3) + " s, " + std::to_string(frames) + " frames, digest " +
               std::to_string(digest);
    };
    const std::string recorded = says(replay.winner, replay.duration, replay.frames, replay.digest);
    // match counts from 0: for match 2 the run has to give three results, and the last of them is
    // the one compared.
    if (results.size() != static_cast<std::size_t>(replay.match) + 1) {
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
