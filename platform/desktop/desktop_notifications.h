#pragma once
// Reminders shown by the Linux desktop: a notifications backend that passes
// every call on to the backend it wraps (the simulated one keeps the
// schedule in notifications.json, as the game's reminders expect) and, while
// the game runs, hands each notification whose fire time has come to the
// desktop's notification service (org.freedesktop.Notifications on the
// session bus). The freedesktop service shows at once and schedules nothing,
// so a reminder due while the game is closed is not shown later.
//
// Never blocks a frame: calls go out asynchronously and their answers are
// read in Tick. With no session bus or no notification service the
// reminders stay with the wrapped backend alone, said once in the log.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/services/service_backends.h"

struct sd_bus;

namespace ba::desktop {

class DesktopNotifications final : public eng::INotifications {
public:
    DesktopNotifications(eng::INotifications* inner, eng::IClock* clock);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void RegisterChannel(const eng::NotificationChannel& channel) override;
    std::int32_t SendNotification(const eng::Notification& n, const std::string& channelId) override;
    void UpdateScheduledNotification(std::int32_t id, const eng::Notification& n,
                                     const std::string& channelId) override;

    // Shows what came due and reads the service's answers; the engine's thread.
    void Tick();
    // Notifications the desktop service took (for the log and tests).
    int shown() const { return shown_; }
    bool connected() const { return bus_ != nullptr; }
    // The service's answer to one reminder: taken, or refused with the
    // error's name (the bus's reply handler calls it, in Tick).
    void Answered(bool taken, const char* error);

private:
    void Show(const eng::Notification& n);

    eng::INotifications* inner_;
    eng::IClock* clock_;
    sd_bus* bus_ = nullptr;
    std::map<std::int32_t, eng::Notification> pending_;  // by id, until shown
    std::int32_t ownIds_ = -1;                           // ids when no backend is wrapped
    int shown_ = 0;
    bool warned_ = false;
};

class ListingReview;

// The uplink that puts the desktop's own backends in a session's set: its
// notifications, and the listing page for the review request.
class DesktopUplink final : public eng::IServiceUplink {
public:
    DesktopUplink();
    ~DesktopUplink() override;
    eng::ServiceBackends Wrap(eng::ServiceBackends inner) override;
    void Tick() override;

private:
    std::unique_ptr<DesktopNotifications> notifications_;
    std::unique_ptr<ListingReview> review_;
};

}  // namespace ba::desktop
