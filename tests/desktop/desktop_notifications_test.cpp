// Reminders on a private session bus: a dbus-daemon of the test's own, a
// stand-in notification service owning org.freedesktop.Notifications on it,
// and the game's backend handing it what came due.
#include "platform/desktop/desktop_notifications.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/log_capture.h"

namespace ba::desktop {
namespace {

using namespace std::chrono_literals;

// A session bus for this test alone; its address in the environment while it lives.
class PrivateBus {
public:
    // Starts the daemon as a child process, reads the address it prints through a pipe and exports
    // it. When the pipe, the fork or the program start fails, no address arrives and up() stays
    // false, which the tests take as a reason to skip.
    PrivateBus() {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        // The child does not leave this block: execlp replaces it or, if the program cannot be
        // started, _exit ends it without running the test program's own exit handlers.
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            if (FILE* quiet = std::fopen("/dev/null", "w")) ::dup2(::fileno(quiet), 2);  // its notes on fd limits
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        char buf[512] = {};
        std::size_t got = 0;
        // The address may arrive in pieces, and a newline marks it complete. The parent has closed
        // its write end above, so if the child dies, read returns 0 and the loop ends instead of
        // blocking. The last byte of the buffer stays zero.
        while (got < sizeof buf - 1) {
            const ssize_t n = ::read(out[0], buf + got, sizeof buf - 1 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            if (std::string(buf, got).find('\n') != std::string::npos) break;
        }
        ::close(out[0]);
        address_.assign(buf, got);
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
        // Clients find the session bus through this variable, so a PrivateBus has to exist before
        // the service and the backend are made.
        if (!address_.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateBus() {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Waiting after the signal collects the child, so no zombie process is left behind.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool up() const { return !address_.empty(); }

private:
    pid_t pid_ = -1;
    std::string address_;
};

// What a desktop's notification service is asked, kept for the test.
class NotificationService {
public:
    // The object is added before the name is requested, so whoever finds the name also finds
    // Notify. Both happen before the thread starts: when up() is true, the name is already owned.
    // From then on only the thread uses the connection, until the destructor has joined it.
    NotificationService() {
        if (sd_bus_open_user(&bus_) < 0) return;
        sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                 kVtable, this);
        if (sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0) return;
        thread_ = std::thread([this] {
            // Works through queued messages without pausing and waits only when none is left. The
            // wait is limited to 20 ms, so a change of stop_ is noticed soon.
            while (!stop_) {
                if (sd_bus_process(bus_, nullptr) > 0) continue;
                sd_bus_wait(bus_, 20000);  // µs
            }
        });
    }
    ~NotificationService() {
        stop_ = true;
        // The thread must have ended before the connection it works on is closed.
        if (thread_.joinable()) thread_.join();
        if (bus_) sd_bus_flush_close_unref(bus_);
    }
    // The thread is started only after the connection and the name were both obtained, so it
    // doubles as the sign of success.
    bool up() const { return thread_.joinable(); }
    // Returns a copy made under the lock, because Notify may append from the service's thread at
    // the same moment.
    std::vector<std::string> summaries() {
        std::lock_guard<std::mutex> lock(mutex_);
        return summaries_;
    }

private:
    // Runs on the service's thread, called from sd_bus_process. Of the eight arguments only the
    // first five are read; actions, hints and timeout are left alone. The strings belong to the
    // message, so they are copied into summaries_ before the handler returns.
    static int Notify(sd_bus_message* m, void* data, sd_bus_error*) {
        auto* self = static_cast<NotificationService*>(data);
        const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        std::uint32_t replaces = 0;
        sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->summaries_.push_back(std::string(app) + ": " + summary + " / " + body);
        }
        // The reply is the notification's id: 1 for the first, 2 for the second. The size can be
        // read without the lock, since no other thread changes the list.
        return sd_bus_reply_method_return(m, "u", static_cast<std::uint32_t>(self->summaries_.size()));
    }
    // Static because sd-bus keeps using the table for as long as the object is registered. The
    // this pointer given at registration comes back to Notify as data.
    static constexpr sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &NotificationService::Notify, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};

    sd_bus* bus_ = nullptr;
    // Written by the thread that destroys the service and read by the service's own.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> summaries_;
};

// Starts at the real time and then stands still until a test moves it, so days pass without
// waiting.
class MovableClock final : public eng::IClock {
public:
    std::chrono::system_clock::time_point Now() override { return now; }
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

// Plays the wrapped backend and counts what is passed on to it. The count is also the id it
// returns, so the first reminder gets 1 and the second 2.
class RecordingNotifications final : public eng::INotifications {
public:
    void RegisterChannel(const eng::NotificationChannel&) override {}
    std::int32_t SendNotification(const eng::Notification&, const std::string&) override { return ++sent; }
    void UpdateScheduledNotification(std::int32_t, const eng::Notification&, const std::string&) override { ++updated; }
    int sent = 0, updated = 0;
};

eng::Notification Reminder(const std::string& title, std::chrono::system_clock::time_point at) {
    eng::Notification n;
    n.title = title;
    n.text = "Come back and defend your base.";
    n.fireTime = at;
    return n;
}

// Ticks as a frame loop would until `done` holds, for at most `ticks` frames.
template <class Done>
void TickUntil(DesktopNotifications& d, Done done, int ticks = 500) {
    // The condition is checked before each tick, so one that already holds costs nothing. 500
    // ticks of 10 ms give up after about five seconds without reporting it; the checks after the
    // call have to notice.
    for (int i = 0; i < ticks && !done(); ++i) {
        d.Tick();
        std::this_thread::sleep_for(10ms);
    }
}

TEST(DesktopNotificationsTest, AReminderIsShownByTheDesktopWhenItComesDue) {
    PrivateBus bus;
    if (!bus.up()) GTEST_SKIP() << "dbus-daemon is not installed (Debian: dbus-daemon)";
    // Declared after the bus and before the backend: destruction runs in reverse, so both clients
    // are gone before the daemon is stopped.
    NotificationService service;
    ASSERT_TRUE(service.up());
    MovableClock clock;
    RecordingNotifications inner;
    DesktopNotifications desktop(&inner, &clock);
    ASSERT_TRUE(desktop.connected());

    const std::int32_t day1 =
        desktop.SendNotification(Reminder("Your arena awaits!", clock.now + 24h), "default_channel");
    desktop.SendNotification(Reminder("Rank up today", clock.now + 72h), "default_channel");
    EXPECT_EQ(inner.sent, 2) << "the schedule is the wrapped backend's as before";
    TickUntil(
        desktop, [] { return false; }, 30);  // not due yet: nothing shown
    EXPECT_TRUE(service.summaries().empty());

    // A later start moves day 1 on; then the day comes.
    desktop.UpdateScheduledNotification(day1, Reminder("Your arena awaits!", clock.now + 25h), "default_channel");
    EXPECT_EQ(inner.updated, 1);
    // 26 hours after the start, the first reminder, moved to 25, is due and the second, at 72, is
    // not, so exactly one may appear.
    clock.now += 26h;
    TickUntil(desktop, [&] { return desktop.shown() >= 1; });
    ASSERT_EQ(service.summaries().size(), 1u);
    EXPECT_EQ(service.summaries()[0], "Buff Arena: Your arena awaits! / Come back and defend your base.");
    // 26 and 48 make 74 hours, past the second reminder's 72.
    clock.now += 48h;
    TickUntil(desktop, [&] { return desktop.shown() >= 2; });
    EXPECT_EQ(service.summaries().size(), 2u);
    TickUntil(
        desktop, [] { return false; }, 30);
    EXPECT_EQ(service.summaries().size(), 2u) << "each reminder is shown once";
}

TEST(DesktopNotificationsTest, WithoutANotificationServiceTheRemindersAreOnlyRecorded) {
    PrivateBus bus;
    if (!bus.up()) GTEST_SKIP() << "dbus-daemon is not installed (Debian: dbus-daemon)";
    ba_test::LogCapture said(eng::LogType::Log);
    MovableClock clock;
    RecordingNotifications inner;
    DesktopNotifications desktop(&inner, &clock);
    // The clock stands still and both times equal its now, so both reminders are due at the first
    // tick.
    desktop.SendNotification(Reminder("a", clock.now), "default_channel");
    desktop.SendNotification(Reminder("b", clock.now), "default_channel");
    TickUntil(desktop, [&] { return !said.lines.empty(); });
    ASSERT_EQ(said.count(), 1) << "said once";
    // This is the bus's own answer to a call for a name that nobody owns.
    EXPECT_NE(said.lines[0].find("org.freedesktop.DBus.Error.ServiceUnknown"), std::string::npos) << said.lines[0];
    EXPECT_EQ(inner.sent, 2);
    EXPECT_EQ(desktop.shown(), 0);
}

TEST(DesktopNotificationsTest, WithoutASessionBusTheGamePlaysOn) {
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards, before only tells
    // whether the variable was set at all.
    const std::string kept = before ? before : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    MovableClock clock;
    RecordingNotifications inner;
    {
        // The inner block ends the backend while the unreachable address is still in place, before
        // the environment is restored.
        DesktopNotifications desktop(&inner, &clock);
        EXPECT_FALSE(desktop.connected());
        desktop.SendNotification(Reminder("a", clock.now), "default_channel");
        desktop.Tick();
    }
    EXPECT_EQ(inner.sent, 1);
    if (before) ::setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
    else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace ba::desktop
