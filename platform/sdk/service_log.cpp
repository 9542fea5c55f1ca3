/*
 * Keeps the simulated services' calls in three places: a JSON lines file, a ring of recent records
 * and a running count per service and event. Record feeds all three, and a failed or forbidden
 * file write leaves the two in memory unaffected. Find sees only the ring, Count the whole run,
 * and ReadFile parses a file independently of any log object.
 */
#include "platform/sdk/service_log.h"

#include <fstream>
#include <system_error>

#include "engine/core/data_folder.h"
#include "engine/core/json_limits.h"
#include "engine/core/log.h"
#include "engine/io/data_folder_access.h"

namespace ba::sdk {
namespace {

// The line break between the parts keeps pairs such as "ab" + "c" and "a" + "bc" apart.
std::string CountKey(const std::string& service, const std::string& event) { return service + '\n' + event; }

std::filesystem::path Rotated(const std::filesystem::path& file, int n) {
    std::string name = file.string();
    name += '.';
    name += std::to_string(n);
    return name;
}

}  // namespace

ServiceLog::ServiceLog() { recent_.reserve(kRecentRecords); }

std::filesystem::path ServiceLog::FilePath() const { return eng::DataFolder::Path() / "services.jsonl"; }

void ServiceLog::Record(const std::string& service, const std::string& event, nlohmann::ordered_json args) {
    nlohmann::ordered_json line = {{"service", service}, {"event", event}};
    // An argument called "service" or "event" would replace the member set above, while the count
    // below still goes by the parameters.
    for (auto& [k, v] : args.items()) line[k] = std::move(v);
    // Invalid UTF-8 is replaced instead of making dump throw, and line breaks inside strings are
    // escaped, so a record stays on one line. This has to come before line is moved into the ring.
    if (writeToFile_) Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
    ++counts_[CountKey(service, event)];
    if (recent_.size() < kRecentRecords) recent_.push_back(std::move(line));
    else recent_[next_] = std::move(line);
    // Once the ring is full this is also the oldest record: the 257th overwrites slot 0 and leaves
    // next_ at 1.
    next_ = (next_ + 1) % kRecentRecords;
}

void ServiceLog::Append(const std::string& line) {
    // A second game, or an inspection, leaves the folder's records alone.
    if (!eng::DataFolderAccess::CanWrite()) return;
    std::string error;
    const std::filesystem::path p = FilePath();
    // The data folder may have changed since the file was opened, and records follow it to the new
    // path.
    if (file_.IsOpen() && file_.Path() != p) file_.Close();
    // An empty file is not rotated, so a single line longer than the limit is still written.
    // Rotate leaves the file closed, and the Open below starts the next one.
    if (file_.IsOpen() && file_.Size() > 0 && file_.Size() + line.size() > kRotateBytes) Rotate();
    bool ok = file_.IsOpen() || file_.Open(p, error);
    ok = ok && file_.Append(line, error);
    if (ok) {
        failing_ = false;
        return;
    }
    eng::DataFolderAccess::NoteWriteFailure();
    // Each failure is noted, but only the first in a row is logged.
    if (!failing_) eng::Log::Error("Service records: " + error + " (later records are lost until a write succeeds)");
    failing_ = true;
}

// services.jsonl.2 becomes .3, .1 becomes .2, the current file .1; the
// oldest one is dropped. Each step is one rename, so a crash between two
// leaves every record in some file.
void ServiceLog::Rotate() {
    const std::filesystem::path p = file_.Path();
    file_.Close();
    std::error_code ec;
    // From the highest number down, so each file moves to a name that is already vacated or holds
    // the oldest file. Going up would put .1 over .2 before .2 had moved. A missing file is normal
    // until enough rotations have happened.
    for (int n = kKeptFiles - 1; n >= 1; --n) {
        std::filesystem::rename(Rotated(p, n), Rotated(p, n + 1), ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            eng::Log::Warning("Service records: cannot rotate " + Rotated(p, n).string() + ": " + ec.message());
    }
    std::filesystem::rename(p, Rotated(p, 1), ec);
    if (ec) eng::Log::Warning("Service records: cannot rotate " + p.string() + ": " + ec.message());
}

std::vector<nlohmann::ordered_json> ServiceLog::Find(const std::string& service, const std::string& event) const {
    std::vector<nlohmann::ordered_json> out;
    const std::size_t n = recent_.size();
    const std::size_t oldest = n < kRecentRecords ? 0 : next_;
    for (std::size_t i = 0; i < n; ++i) {
        // Reading an absent key of a const object is undefined, but Record gives each entry both
        // keys.
        const auto& e = recent_[(oldest + i) % n];
        if (e["service"] == service && e["event"] == event) out.push_back(e);
    }
    return out;
}

std::size_t ServiceLog::Count(const std::string& service, const std::string& event) const {
    auto it = counts_.find(CountKey(service, event));
    return it == counts_.end() ? 0 : it->second;
}

std::vector<nlohmann::ordered_json> ServiceLog::ReadFile(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The last line lacks its line break only when its write was cut short.
        if (in.eof()) break;
        // Checked before parsing, so a line over the limits never reaches the parser.
        if (!eng::JsonLimits::Problem(line).empty()) continue;
        // With exceptions off, a malformed line gives a discarded value and reading goes on with
        // the next.
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

}  // namespace ba::sdk
