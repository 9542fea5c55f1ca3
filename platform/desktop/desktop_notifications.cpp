/*
 * Keeps reminders in memory and shows them on the desktop over the user's D-Bus session once their
 * time comes. Scheduling calls also go to the wrapped service, whose ids are used when there is
 * one. Tick does the sending without blocking: it issues the due reminders, then handles the
 * replies, which reach Answered through OnReply. Without a bus, calls are still passed on but
 * nothing is shown. DesktopUplink owns the wrappers and puts them into the session's backends, so
 * it must outlive their use.
 */
#include "platform/desktop/desktop_notifications.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "platform/desktop/listing_review.h"

namespace ba::desktop {
namespace {

constexpr const char kService[] = "org.freedesktop.Notifications";
constexpr const char kPath[] = "/org/freedesktop/Notifications";
constexpr const char kAppName[] = "Buff Arena";

// Called from sd_bus_process in Tick, with data being the pointer that Show handed over. An error
// reply may lack a name, hence the fallback text.
int OnReply(sd_bus_message* reply, void* data, sd_bus_error*) {
    auto* self = static_cast<DesktopNotifications*>(data);
    if (sd_bus_message_is_method_error(reply, nullptr)) {
        const sd_bus_error* e = sd_bus_message_get_error(reply);
        self->Answered(false, e && e->name ? e->name : "no answer");
    } else {
        self->Answered(true, nullptr);
    }
    return 0;
}

}  // namespace

DesktopNotifications::DesktopNotifications(eng::INotifications* inner, eng::IClock* clock)
    : inner_(inner), clock_(clock) {
    sd_bus* bus = nullptr;
    const int r = sd_bus_open_user(&bus);
    // sd-bus reports failure as a negative errno, so -r is what strerror needs. Leaving bus_ unset
    // turns Tick into a no-op.
    if (r < 0) {
        eng::Log::Message(std::string("Desktop notifications: no session bus (") + std::strerror(-r) +
                          "); reminders are only recorded");
        return;
    }
    bus_ = bus;
}

DesktopNotifications::~DesktopNotifications() {
    // Flushing first writes out calls that are still queued, which closing alone would drop.
    if (bus_) sd_bus_flush_close_unref(bus_);
}

void DesktopNotifications::RegisterChannel(const eng::NotificationChannel& channel) {
    if (inner_) inner_->RegisterChannel(channel);
}

std::int32_t DesktopNotifications::SendNotification(const eng::Notification& n, const std::string& channelId) {
    // With no wrapped service the ids are made here, counting down so that each differs from the
    // one before.
    const std::int32_t id = inner_ ? inner_->SendNotification(n, channelId) : ownIds_--;
    pending_[id] = n;
    return id;
}

void DesktopNotifications::UpdateScheduledNotification(std::int32_t id, const eng::Notification& n,
                                                       const std::string& channelId) {
    if (inner_) inner_->UpdateScheduledNotification(id, n, channelId);
    // Replaces a waiting reminder, or adds it again if that id was already shown and erased.
    pending_[id] = n;
}

void DesktopNotifications::Tick() {
    if (!bus_) return;
    if (clock_ && !pending_.empty()) {
        const auto now = clock_->Now();
        for (auto it = pending_.begin(); it != pending_.end();) {
            // A reminder due exactly now counts. It is erased whether or not the call went out, so
            // it is tried once, and erase returns the next valid iterator.
            if (it->second.fireTime <= now) {
                Show(it->second);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Answers and the connection's own traffic, without waiting.
    while (sd_bus_process(bus_, nullptr) > 0) {}
}

// In the argument list below, the two zeros before -1 are the lengths of the empty actions and
// hints arrays, which then take no further arguments.
void DesktopNotifications::Show(const eng::Notification& n) {
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    const int r =
        sd_bus_call_method_async(bus_, nullptr, kService, kPath, kService, "Notify", &OnReply, this, "susssasa{sv}i",
                                 kAppName, 0u, "", n.title.c_str(), n.text.c_str(), 0, 0, -1);
    if (r < 0 && !warned_) {
        warned_ = true;
        eng::Log::Warning(std::string("Desktop notifications: a reminder could not be sent (") + std::strerror(-r) +
                          ")");
    }
}

void DesktopNotifications::Answered(bool taken, const char* error) {
    if (taken) {
        ++shown_;
        return;
    }
    // warned_ is shared with Show, so at most one line is logged per object, however many
    // reminders fail.
    if (warned_) return;
    warned_ = true;
    eng::Log::Message(std::string("Desktop notifications: the desktop shows no reminders (") + error +
                      "); they are only recorded");
}

DesktopUplink::DesktopUplink() = default;
DesktopUplink::~DesktopUplink() = default;

eng::ServiceBackends DesktopUplink::Wrap(eng::ServiceBackends inner) {
    notifications_ = std::make_unique<DesktopNotifications>(inner.notifications, inner.clock);
    inner.notifications = notifications_.get();
    // An unset variable gives null, which is passed on as empty text.
    const char* listing = std::getenv(kListingVariable);
    review_ = std::make_unique<ListingReview>(inner.review, listing ? listing : "");
    inner.review = review_.get();
    return inner;
}

void DesktopUplink::Tick() {
    if (notifications_) notifications_->Tick();
}

}  // namespace ba::desktop
