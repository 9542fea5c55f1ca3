/*
 * Stands in for the outside services so the game can run without them and its calls can be checked
 * in one log. Each class implements an engine interface and holds the ServiceLog by reference, so
 * the log must outlive them all. The analytics and attribution classes do little beyond recording,
 * while the social, notification, review and clock classes keep state that later calls read.
 * Public fields are the controls and counters: set the controls before the call they should
 * affect, and read the counters afterwards.
 */
#pragma once
// Simulated analytics, publisher, social, attribution, notifications,
// review, haptics and clock backends. Each records every call it receives in
// the ServiceLog; notifications keep their schedule in the data folder
// ("notifications.json") so a later start finds and updates them.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/service_backends.h"
#include "platform/sdk/service_log.h"

namespace ba::sdk {

// Gives the parameters as one JSON object, which the analytics classes nest inside their log
// entries.
nlohmann::ordered_json ToJson(const eng::ServiceParameters& p);

class SimDesignAnalytics final : public eng::IDesignAnalytics {
public:
    explicit SimDesignAnalytics(ServiceLog& log) : log_(log) {}
    void Initialize() override { log_.Record("design-analytics", "initialize"); }
    void DesignEvent(const std::string& name, const eng::ServiceParameters& fields) override {
        // The parameters sit under their own "fields" key, so one called "name" cannot overwrite
        // the event's name.
        log_.Record("design-analytics", "design", {{"name", name}, {"fields", ToJson(fields)}});
    }

private:
    ServiceLog& log_;
};

class SimCustomAnalytics final : public eng::ICustomAnalytics {
public:
    explicit SimCustomAnalytics(ServiceLog& log) : log_(log) {}
    void Initialize() override { log_.Record("custom-analytics", "initialize"); }
    void CustomEvent(const std::string& name) override { log_.Record("custom-analytics", "custom", {{"name", name}}); }
    // The log entry has a "value" member in this overload alone, so an event without a value can
    // be told from one with the value 0.
    void CustomEvent(const std::string& name, float value) override {
        log_.Record("custom-analytics", "custom", {{"name", name}, {"value", value}});
    }
    void ProgressionEvent(eng::ProgressionStatus status, const std::string& environment,
                          const std::string& stage) override {
        log_.Record("custom-analytics", "progression",
                    {{"status", eng::ProgressionStatusName(status)}, {"environment", environment}, {"stage", stage}});
    }

private:
    ServiceLog& log_;
};

class SimPublisher final : public eng::IPublisherAnalytics {
public:
    explicit SimPublisher(ServiceLog& log) : log_(log) {}
    void GameStart() override { log_.Record("publisher", "game_start"); }
    void Event(const std::string& name, const eng::ServiceParameters& parameters) override {
        log_.Record("publisher", "event", {{"name", name}, {"parameters", ToJson(parameters)}});
    }
    void LevelStart(std::int32_t level, std::int32_t attempt) override { Level("level_start", level, attempt); }
    void LevelComplete(std::int32_t level, std::int32_t attempt) override { Level("level_complete", level, attempt); }
    void LevelFail(std::int32_t level, std::int32_t attempt) override { Level("level_failed", level, attempt); }
    void LevelRestart(std::int32_t level, std::int32_t attempt) override { Level("level_restart", level, attempt); }

private:
    // The four level calls share this one entry shape and differ in the event name.
    void Level(const char* event, std::int32_t level, std::int32_t attempt) {
        log_.Record("publisher", event, {{"level", level}, {"attempt", attempt}});
    }
    ServiceLog& log_;
};

class SimSocial final : public eng::ISocialSdk {
public:
    explicit SimSocial(ServiceLog& log) : log_(log) {}
    // Read during Initialize, so set it beforehand. The completion callback still runs, but
    // IsInitialized then stays false.
    bool failInitialization = false;
    bool IsInitialized() override { return initialized_; }
    void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override { log_.Record("social", "activate_app"); }
    // Covers or uncovers the game, as the SDK's own screens do.
    void SetGameShown(bool shown) {
        // Does nothing until Initialize has stored a handler, and nothing if the handler it was
        // given is empty.
        if (onHideGame_) onHideGame_(shown);
    }

private:
    ServiceLog& log_;
    bool initialized_ = false;
    std::function<void(bool)> onHideGame_;
};

class SimAttribution final : public eng::IAttributionSdk {
public:
    explicit SimAttribution(ServiceLog& log) : log_(log) {}
    void Start(const eng::AttributionConfig& config) override {
        log_.Record("attribution", "start",
                    {{"production", config.production}, {"send_in_background", config.sendInBackground}});
        started = true;
    }
    // Lets a test ask whether Start was called without searching the log.
    bool started = false;

private:
    ServiceLog& log_;
};

// One entry of the schedule, in memory and in the file. The file keeps the fire time in whole
// seconds.
struct ScheduledNotification {
    std::int32_t id = 0;
    std::string channel, title, text;
    std::chrono::system_clock::time_point fireTime;
};

// Hands out ids and keeps the entries in the order they were added. Entries are not removed when
// their fire time passes, so scheduled() also lists those already due.
class SimNotifications final : public eng::INotifications {
public:
    // Reads the schedule a previous run kept in the data folder.
    explicit SimNotifications(ServiceLog& log);
    void RegisterChannel(const eng::NotificationChannel& channel) override;
    std::int32_t SendNotification(const eng::Notification& n, const std::string& channelId) override;
    void UpdateScheduledNotification(std::int32_t id, const eng::Notification& n,
                                     const std::string& channelId) override;

    const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }
    const std::vector<eng::NotificationChannel>& channels() const { return channels_; }
    // Worked out from the data folder at each call and not stored, so it follows the folder's
    // current path.
    std::filesystem::path FilePath() const;

private:
    void Persist();
    ServiceLog& log_;
    std::vector<ScheduledNotification> scheduled_;
    // Not written to the file, unlike the schedule, so the game has to register its channels again
    // at each start.
    std::vector<eng::NotificationChannel> channels_;
    // Saved with the schedule, and kept above the ids that pass through send and update.
    std::int32_t nextId_ = 1;
};

// Request and launch complete after frames Tick calls; either can be given
// an error code.
class SimReview final : public eng::IReview {
public:
    explicit SimReview(ServiceLog& log) : log_(log) {}
    // Each operation copies its error and the frame count when it is made. Set them before asking
    // for the review or the launch.
    eng::ReviewErrorCode requestError = eng::ReviewErrorCode::NoError;
    eng::ReviewErrorCode launchError = eng::ReviewErrorCode::NoError;
    // Zero or less completes the operation inside the call that starts it.
    int framesToComplete = 2;

    std::shared_ptr<eng::ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<eng::ReviewOperation> LaunchReviewFlow(const std::string& reviewInfo) override;
    void Tick();
    int requests = 0, launches = 0;

private:
    // The caller and the list share op, so the result arrives even though the entry here is erased
    // on completion.
    struct Op {
        std::shared_ptr<eng::ReviewOperation> op;
        int framesLeft;
        eng::ReviewErrorCode error;
        bool request;
    };
    ServiceLog& log_;
    std::vector<Op> ops_;
};

// Records vibrations; the SDL rumble backend takes this one's place in a window.
class SimHaptics final : public eng::IHaptics {
public:
    explicit SimHaptics(ServiceLog& log) : log_(log) {}
    void Vibrate() override {
        ++count;
        log_.Record("vibration", "vibrate");
    }
    int count = 0;

private:
    ServiceLog& log_;
};

// The system clock plus an offset that tests move; Freeze pins it.
class SimClock final : public eng::IClock {
public:
    std::chrono::system_clock::time_point Now() override {
        // The offset is added to a frozen clock too: frozen at 12:00 with an offset of one hour it
        // reads 13:00. A test can therefore pin the time and step it forward by changing the
        // offset alone.
        return (frozen_ ? frozenAt_ : std::chrono::system_clock::now()) + offset;
    }
    void Freeze(std::chrono::system_clock::time_point at) {
        frozen_ = true;
        frozenAt_ = at;
    }
    // May be negative, which sets the clock back.
    std::chrono::system_clock::duration offset{0};

private:
    bool frozen_ = false;
    std::chrono::system_clock::time_point frozenAt_;
};

}  // namespace ba::sdk
