#pragma once
// Reminders in a browser: a notifications backend that passes every call on
// to the backend it wraps (the simulated one keeps the schedule and its ids,
// so the stored "ID_NOTIFICATION_DAY_…" and "DATE_NOTIFICATION_DAY_…"
// preferences stay as they are) and tells the page each reminder's title,
// text and fire time. The page shows a reminder through its service worker
// (registration.showNotification) when it comes due while the page lives,
// once the player has allowed notifications; without that permission the
// page shows nothing and the wrapped backend alone has it. The schedule kept
// from earlier visits is handed to the page again at each start.
#include <cstdint>
#include <string>

#include "engine/services/service_backends.h"

namespace ba::web {

class PageReminders final : public eng::INotifications {
public:
    explicit PageReminders(eng::INotifications* inner) : inner_(inner) {}

    void RegisterChannel(const eng::NotificationChannel& channel) override;
    std::int32_t SendNotification(const eng::Notification& n, const std::string& channelId) override;
    void UpdateScheduledNotification(std::int32_t id, const eng::Notification& n,
                                     const std::string& channelId) override;

    // A reminder an earlier visit scheduled (the page's timers went with
    // it): handed to this page again at its start.
    void Schedule(std::int32_t id, const eng::Notification& n);
    int scheduled() const { return scheduled_; }

private:
    eng::INotifications* inner_;
    std::int32_t ownIds_ = -1;  // ids when no backend is wrapped
    int scheduled_ = 0;
};

}  // namespace ba::web
