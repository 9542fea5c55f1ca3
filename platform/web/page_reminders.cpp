/*
 * Passes each notification call to the wrapped backend, when there is one, then gives the page the
 * same reminder under the same id, so that an update replaces the page's earlier entry.
 */
#include "platform/web/page_reminders.h"

#include <chrono>

namespace ba::web {

// page_library.js: (re)schedules the reminder of that id at a time in
// milliseconds since 1970.
extern "C" void ba_page_schedule_reminder(int id, const char* title, const char* text, double fireUnixMs);

void PageReminders::RegisterChannel(const eng::NotificationChannel& channel) {
    if (inner_) inner_->RegisterChannel(channel);
}

std::int32_t PageReminders::SendNotification(const eng::Notification& n, const std::string& channelId) {
    // With no backend the ids count down: -1, -2, and so on.
    const std::int32_t id = inner_ ? inner_->SendNotification(n, channelId) : ownIds_--;
    Schedule(id, n);
    return id;
}

void PageReminders::UpdateScheduledNotification(std::int32_t id, const eng::Notification& n,
                                                const std::string& channelId) {
    if (inner_) inner_->UpdateScheduledNotification(id, n, channelId);
    Schedule(id, n);
}

void PageReminders::Schedule(std::int32_t id, const eng::Notification& n) {
    using namespace std::chrono;
    // A double crosses to JavaScript as a plain number and holds present-day millisecond counts
    // exactly.
    const double ms = static_cast<double>(duration_cast<milliseconds>(n.fireTime.time_since_epoch()).count());
    ba_page_schedule_reminder(id, n.title.c_str(), n.text.c_str(), ms);
    // Counts calls, not distinct reminders: one sent and then updated adds 2.
    ++scheduled_;
}

}  // namespace ba::web
