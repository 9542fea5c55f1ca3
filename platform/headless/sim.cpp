/*
 * Plays a batch of headless matches and turns their results into text lines, a JSON report and a
 * CSV table. RunSimCommand prepares the folders and checks the report paths, has RunSimulation
 * drive a SimRun from start to finish, then prints the lines, writes the reports and works out the
 * exit code. The results vector is what passes between these steps: the report functions only read
 * it, so they can be called on any list of results.
 */
#include "platform/headless/sim.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/build_info.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/real_text.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/io/data_folder_access.h"
#include "engine/io/output_file.h"
#include "engine/render/renderer.h"
#include "platform/boot/game_session.h"
#include "platform/collector/analytics_uplink.h"
#include "platform/headless/bot_player.h"
#include "platform/headless/lab_fingerprint.h"
#include "platform/headless/match_report.h"
#include "platform/headless/sim_run.h"
#include "platform/replay/replay_file.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"
#include "src/profile/game_settings.h"
#include "src/profile/player_stats.h"
#include "src/profile/stored_keys.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"
#include "src/saver/save_manager.h"

namespace ba {

namespace {

using eng::RealText::Fixed;

// index counts from 0 and the line from 1, as the CSV rows do. In each pair the first number
// belongs to team 0 and the second to team 1, the slots Collect fills by the launcher's or
// spawner's team.
std::string MatchLine(int index, const MatchResult& r) {
    return "match " + std::to_string(index + 1) + ": winner " + r.winner + ", " + Fixed(r.duration, 1) +
           " s, spawned " + std::to_string(r.spawned[0]) + "/" + std::to_string(r.spawned[1]) + ", lost " +
           std::to_string(r.lost[0]) + "/" + std::to_string(r.lost[1]) + ", nukes " + std::to_string(r.nukes[0]) + "/" +
           std::to_string(r.nukes[1]) + ", rank " + std::to_string(r.rankAfter) + ", xp " + Fixed(r.xpAfter, 0);
}

}  // namespace

bool RunSimulation(const SimOptions& options, std::vector<MatchResult>& results, std::ostream* progress,
                   std::string& error) {
    // Without progressBar the run gets a null stream and draws no bar, even when the caller passed
    // one.
    SimRun run(options, options.progressBar ? progress : nullptr);
    // Nothing ever draws this run's engine (a viewer steps a SimRun of its
    // own): what only shows is left out.
    {
        const eng::Engine::Scope scope(run.engine());
        eng::RenderWorld::SetUnseen(true);
    }
    // Finish is skipped when Start fails, so error keeps the reason of the first step that went
    // wrong.
    const bool ok = run.Start(&error) && run.Finish(&error);
    // Done before ok is returned, so a run that fails halfway still hands over the matches it
    // finished. They are added after whatever the caller's vector already held.
    results.insert(results.end(), run.results().begin(), run.results().end());
    return ok;
}

std::string SimReportJson(const SimOptions& options, const std::vector<MatchResult>& results) {
    // The ordered type keeps the keys in the order they are set here, so the seed stays first and
    // the summary last.
    nlohmann::ordered_json j;
    j["seed"] = options.seed;
    nlohmann::ordered_json matches = nlohmann::ordered_json::array();
    int wins[3] = {0, 0, 0};
    double total = 0;
    for (const MatchResult& r : results) {
        matches.push_back(MatchResultJson(r));
        // Slot 0 is allies, 1 is enemies, and 2 takes any other winner, such as the "none" of a
        // match called off.
        wins[r.winner == "allies" ? 0 : (r.winner == "enemies" ? 1 : 2)]++;
        total += r.duration;
    }
    j["matches"] = matches;
    // The mean is rounded to three decimals: durations 10, 10 and 11 give 31 / 3 = 10.3333, then
    // 10333 / 1000 = 10.333. An empty list gives 0.0 instead of dividing zero by zero. Matches
    // without a winner count towards the mean too.
    j["summary"] = {
        {"matches", results.size()},
        {"alliesWins", wins[0]},
        {"enemiesWins", wins[1]},
        {"withoutWinner", wins[2]},
        {"meanDuration",
         results.empty() ? 0.0 : std::round(total / static_cast<double>(results.size()) * 1000.0) / 1000.0}};
    return j.dump(2) + "\n";
}

std::string SimReportCsv(const std::vector<MatchResult>& results) {
    std::ostringstream csv;
    // The match column is added here and in each row below, apart from the shared header and row
    // writer, so the two places must change together.
    csv << "match," << kMatchResultCsvHeader << '\n';
    for (std::size_t i = 0; i < results.size(); ++i) {
        csv << i + 1 << ',';
        MatchResultCsv(csv, results[i]);
        csv << '\n';
    }
    return csv.str();
}

// Problems with the replays folder or a report path return 1 before a match is played. After the
// run, a problem only sets the code, so the remaining reports and messages still come out.
int RunSimCommand(const SimOptions& o, std::ostream& out, std::ostream& err) {
    const bool reportOnStdout = eng::OutputFile::IsStdout(o.jsonFile) || eng::OutputFile::IsStdout(o.csvFile);
    // A named data folder is made first: a report may go into it.
    std::error_code ec;
    if (!o.dataDir.empty()) std::filesystem::create_directories(o.dataDir, ec);
    // A copy, because replaysDir may be cleared below while o stays as the caller gave it.
    SimOptions run = o;
    // create_directories also returns false for a folder that already exists, so is_directory has
    // to be asked first.
    if (!o.replaysDir.empty() && !std::filesystem::is_directory(o.replaysDir, ec) &&
        !std::filesystem::create_directories(o.replaysDir, ec)) {
        // With keepReplays at 0 the replays were asked for by the run itself, so it stops here.
        if (o.keepReplays == 0) {
            err << "sim: cannot make the replays folder " << o.replaysDir << ": " << ec.message() << "\n";
            return 1;
        }
        // The player's match is played all the same.
        eng::Log::Warning("No replays are kept: cannot make the folder " + o.replaysDir + ": " + ec.message());
        // With no folder and no replay to play, SimRun attaches no recorder and so writes no
        // replay at a match's end.
        run.replaysDir.clear();
    }
    for (const std::string* file : {&o.jsonFile, &o.csvFile}) {
        if (file->empty()) continue;
        if (std::string problem; !eng::OutputFile::CheckWritable(*file, problem)) {
            err << "sim: " << problem << "\n";
            return 1;
        }
    }
    // The lines are the data unless a report took standard output.
    std::ostream& lines = reportOnStdout ? err : out;

    eng::Log::SetEcho(eng::Log::Echo::Errors);
    std::vector<MatchResult> results;
    std::string error;
    // Taken before the run so that the difference afterwards leaves out failures counted earlier.
    const int failedBefore = eng::DataFolderAccess::WriteFailures();
    if (!RunSimulation(run, results, &err, error)) {
        err << "sim: " << error << "\n";
        return 1;
    }
    int wins[3] = {0, 0, 0};
    for (std::size_t i = 0; i < results.size(); ++i) {
        lines << MatchLine(static_cast<int>(i), results[i]) << "\n";
        wins[results[i].winner == "allies" ? 0 : (results[i].winner == "enemies" ? 1 : 2)]++;
    }
    lines << "summary: " << results.size() << " matches, allies won " << wins[0] << ", enemies won " << wins[1];
    if (wins[2]) lines << ", " << wins[2] << " without a winner";
    lines << "\n";
    int code = 0;
    // A report's text is built only when its path is set; the empty ones are passed over in the
    // loop.
    const std::pair<const std::string*, std::string> reports[] = {
        {&o.jsonFile, o.jsonFile.empty() ? std::string() : SimReportJson(o, results)},
        {&o.csvFile, o.csvFile.empty() ? std::string() : SimReportCsv(results)}};
    for (const auto& [file, text] : reports) {
        if (file->empty()) continue;
        // A failed report does not end the loop, so the CSV is still tried when the JSON could not
        // be written.
        if (!eng::OutputFile::Write(*file, text, out, error)) {
            err << "sim: " << error << "\n";
            code = 1;
        }
    }
    // The profile's writes, not the report's: those are said above.
    const int failedWrites = eng::DataFolderAccess::WriteFailures() - failedBefore;
    if (failedWrites > 0) {
        err << "sim: " << failedWrites << " write(s) to the data folder failed (see the log above); "
            << "the profile on disk may not hold these matches\n";
        code = 1;
    }
    // The reports are already written by now, so a called-off match still appears in them although
    // the command returns 1.
    if (wins[2]) {
        err << "sim: " << wins[2] << " match(es) ended without a winner\n";
        code = 1;
    }
    return code;
}

}  // namespace ba
