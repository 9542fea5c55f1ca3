/*
 * Holds the parts of the simulated backends that need more than a log line. The notification
 * schedule is read from disk once, in the constructor, and written back after each send or update,
 * so ids and fire times carry over to the next start. Review operations are handed to the caller
 * unfinished and completed by Tick, which fills in the shared object the caller polls. The social
 * backend reports back inside the Initialize call itself.
 */
#include "platform/sdk/simulated_backends.h"

#include <algorithm>
#include <fstream>

#include "engine/core/data_folder.h"
#include "engine/core/json_limits.h"
#include "engine/core/log.h"
#include "engine/io/data_folder_access.h"
#include "engine/io/file_read.h"
#include "engine/io/file_write.h"

namespace ba::sdk {
namespace {

// Drops fractions of a second, so a fire time read back from the file can be up to a second off
// the one that was sent.
std::int64_t Seconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

// Visits each variant so that a value keeps its own JSON type instead of becoming text. Starting
// from object() makes an empty parameter list come out as {} and not as null.
nlohmann::ordered_json ToJson(const eng::ServiceParameters& p) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    for (const auto& entry : p) std::visit([&](const auto& x) { out[entry.first] = x; }, entry.second);
    return out;
}

void SimSocial::Initialize(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) {
    log_.Record("social", "initialize");
    onHideGame_ = std::move(onHideGame);
    // The callback runs even when initialisation is set to fail. The caller tells the two apart
    // through IsInitialized, so the flag and the hide handler are set before the call.
    initialized_ = !failInitialization;
    if (onInitialized) onInitialized();
}

// ---- notifications ------------------------------------------------------------

SimNotifications::SimNotifications(ServiceLog& log) : log_(log) {
    std::error_code ec;
    // A missing file is the normal first start and gives no warning. symlink_status does not
    // follow links, so a link whose target is gone still goes on to the read below and is reported
    // there.
    if (!std::filesystem::exists(std::filesystem::symlink_status(FilePath(), ec))) return;
    // The same limits as the save file's: a huge or deeply nested file is refused before it is parsed.
    std::string text, problem;
    if (!eng::ReadFileWhole(FilePath(), eng::JsonLimits::kMaxBytes, text, problem, "notifications.json")) {
        // The message names the file.
        eng::Log::Warning("Simulated notifications: " + problem + "; starting with no schedule");
        return;
    }
    if (problem = eng::JsonLimits::Problem(text); !problem.empty()) {
        eng::Log::Warning("Simulated notifications: " + FilePath().string() + " " + problem +
                          "; starting with no schedule");
        return;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // tests.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Warning("Simulated notifications: " + FilePath().string() +
                          " is unreadable; starting with no schedule");
        return;
    }
    // value() throws on a member of the wrong type: a damaged file starts afresh.
    try {
        // Everything is read into locals and taken over after the loop. If an entry throws
        // halfway, the members keep their defaults: no schedule and a next id of 1.
        std::int32_t nextId = j.value("nextId", 1);
        std::vector<ScheduledNotification> scheduled;
        for (const auto& n : j.value("scheduled", nlohmann::json::array())) {
            // An array element that is not an object is skipped by itself, whereas a wrongly typed
            // member inside an object throws and drops the whole schedule.
            if (!n.is_object()) continue;
            ScheduledNotification s;
            s.id = n.value("id", 0);
            s.channel = n.value("channel", "");
            s.title = n.value("title", "");
            s.text = n.value("text", "");
            // Within +-9e9 s (about 285 years either side of 1970) so the conversion to clock ticks cannot overflow.
            std::int64_t fire =
                std::clamp<std::int64_t>(n.value("fireTime", std::int64_t{0}), -9'000'000'000, 9'000'000'000);
            s.fireTime = std::chrono::system_clock::time_point(std::chrono::seconds(fire));
            scheduled.push_back(std::move(s));
        }
        nextId_ = nextId;
        scheduled_ = std::move(scheduled);
    } catch (const nlohmann::json::exception& e) {
        eng::Log::Warning("Simulated notifications: " + FilePath().string() + " is unreadable (" + e.what() +
                          "); starting with no schedule");
    }
}

std::filesystem::path SimNotifications::FilePath() const { return eng::DataFolder::Path() / "notifications.json"; }

void SimNotifications::Persist() {
    // A second game, or an inspection, leaves the folder's schedule alone.
    if (!eng::DataFolderAccess::CanWrite()) return;
    // Writes the whole schedule each time, together with the next id, so that a later run does not
    // hand out an id that is still in use.
    nlohmann::json j = {{"nextId", nextId_}, {"scheduled", nlohmann::json::array()}};
    for (const auto& s : scheduled_)
        j["scheduled"].push_back({{"id", s.id},
                                  {"channel", s.channel},
                                  {"title", s.title},
                                  {"text", s.text},
                                  {"fireTime", Seconds(s.fireTime)}});
    std::string error;
    // The replace handler swaps invalid UTF-8 in a title or text for the replacement character,
    // where dump would otherwise throw.
    if (!eng::WriteFileAtomically(FilePath(), j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), error,
                                  eng::kPrivateFile, eng::DataFolderAccess::Flush())) {
        eng::Log::Error("Simulated notifications: " + error + "; the schedule on disk is the one before");
        eng::DataFolderAccess::NoteWriteFailure();
    }
}

void SimNotifications::RegisterChannel(const eng::NotificationChannel& c) {
    log_.Record("notifications", "register_channel",
                {{"channel", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    // Registering an id again overwrites the channel in its place, so the list holds one entry per
    // id.
    for (auto& existing : channels_)
        if (existing.id == c.id) {
            existing = c;
            return;
        }
    channels_.push_back(c);
}

std::int32_t SimNotifications::SendNotification(const eng::Notification& n, const std::string& channelId) {
    // Takes the current number and moves the counter on: with nextId_ at 4 the notification gets 4
    // and the file stores 5. Persist must come after both changes.
    std::int32_t id = nextId_++;
    scheduled_.push_back({id, channelId, n.title, n.text, n.fireTime});
    log_.Record("notifications", "schedule",
                {{"id", id}, {"channel", channelId}, {"title", n.title}, {"fire_time", Seconds(n.fireTime)}});
    Persist();
    return id;
}

void SimNotifications::UpdateScheduledNotification(std::int32_t id, const eng::Notification& n,
                                                   const std::string& channelId) {
    log_.Record("notifications", "update",
                {{"id", id}, {"channel", channelId}, {"title", n.title}, {"fire_time", Seconds(n.fireTime)}});
    for (auto& s : scheduled_)
        if (s.id == id) {
            s.channel = channelId;
            s.title = n.title;
            s.text = n.text;
            s.fireTime = n.fireTime;
            Persist();
            return;
        }
    // An id the system no longer knows (cleared by the user): schedule it again under that id.
    scheduled_.push_back({id, channelId, n.title, n.text, n.fireTime});
    // Keeps the counter above an id that came from outside: if it stands at 3 and id 7 is put
    // back, the next send gets 8 and not, four sends later, a second 7.
    if (id >= nextId_) nextId_ = id + 1;
    Persist();
}

// ---- review ----------------------------------------------------------------------

std::shared_ptr<eng::ReviewOperation> SimReview::RequestReviewFlow() {
    ++requests;
    log_.Record("review", "request_review");
    auto op = std::make_shared<eng::ReviewOperation>();
    // The frame count and the error are copied now, so changing the public fields later affects
    // new operations and not pending ones.
    ops_.push_back({op, framesToComplete, requestError, true});
    // With no frames to wait, the operation is already done when the caller receives it.
    if (framesToComplete <= 0) Tick();
    return op;
}

std::shared_ptr<eng::ReviewOperation> SimReview::LaunchReviewFlow(const std::string&) {
    ++launches;
    log_.Record("review", "launch_review");
    auto op = std::make_shared<eng::ReviewOperation>();
    ops_.push_back({op, framesToComplete, launchError, false});
    if (framesToComplete <= 0) Tick();
    return op;
}

// Counts each pending operation down by one frame. With framesToComplete at 2, the first call
// leaves 1 and keeps the operation, and the second reaches 0 and completes it.
void SimReview::Tick() {
    for (std::size_t i = 0; i < ops_.size();) {
        Op& o = ops_[i];
        if (--o.framesLeft > 0) {
            ++i;
            continue;
        }
        // Error and review info are filled in before done is set, so whoever sees done can read
        // the rest. The info is given for a request without an error, and a launch leaves it
        // alone.
        o.op->error = o.error;
        if (o.request && o.error == eng::ReviewErrorCode::NoError) o.op->reviewInfo = "review-info";
        o.op->done = true;
        log_.Record("review", o.request ? "request_done" : "launch_done",
                    {{"error", eng::ReviewErrorCodeName(o.error)}});
        // The index stays put after the erase, because the next operation has moved into this
        // slot. The reference o is not valid past this point.
        ops_.erase(ops_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace ba::sdk
