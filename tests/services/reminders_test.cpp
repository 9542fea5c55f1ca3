/*
 * Checks when the reminders for days 1, 3, 5 and 7 are scheduled, moved and stored, on a simulated
 * clock frozen at a fixed noon. The fixture tests make a first start with MakeFront, and some then
 * call Restart to run a second front at a later time over the same preferences. Results are read
 * from the service log counts and from the stored ids and dates. The last test needs no fixture
 * and covers only the text form of the dates.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "tests/services/services_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

class RemindersTest : public ba_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // A fixed local noon keeps day arithmetic clear of midnight.
        std::tm tm{};
        // tm_year counts from 1900 and tm_mon from zero, so month 5 is June.
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = 5;
        tm.tm_mday = 10;
        tm.tm_hour = 12;
        // A negative value makes mktime work out for itself whether daylight saving applies on
        // that date.
        tm.tm_isdst = -1;
        start_ = Clock::from_time_t(std::mktime(&tm));
        sim_->clock.Freeze(start_);
    }
    // A later start of the game: a fresh front over the same stored preferences.
    void Restart(Clock::duration later) {
        // The offset counts from the frozen start and replaces the previous one, so repeated calls
        // do not add up.
        sim_->clock.offset = later;
        ba::SDKManager* f = MakeFront(false);
        f->ScheduleReminders();
        eng::Object::Destroy(&f->gameObject());
        engine_->Step();
    }
    Clock::time_point StoredDate(int day) {
        Clock::time_point t;
        // Text that does not parse fails the test here, but the function still returns, so the
        // caller's own comparison runs as well.
        EXPECT_TRUE(ba::SDKManager::ParseLocalTime(
            eng::PlayerPrefs::GetString("DATE_NOTIFICATION_DAY_" + std::to_string(day)), t));
        return t;
    }
    Clock::time_point start_;
};

TEST_F(RemindersTest, FirstStartSchedulesDays1357) {
    MakeFront(false);
    engine_->Step();
    ASSERT_EQ(Count("notifications", "schedule"), 4u);
    EXPECT_EQ(Count("notifications", "register_channel"), 1u);
    EXPECT_EQ(sim_->notifications.channels()[0].id, "default_channel");
    for (int day = 1; day <= 7; ++day) {
        // Days 2, 4 and 6 must leave neither an id nor a date behind.
        bool reminder = day % 2 == 1;
        EXPECT_EQ(eng::PlayerPrefs::HasKey("ID_NOTIFICATION_DAY_" + std::to_string(day)), reminder) << day;
        EXPECT_EQ(eng::PlayerPrefs::HasKey("DATE_NOTIFICATION_DAY_" + std::to_string(day)), reminder) << day;
        if (reminder) { EXPECT_EQ(StoredDate(day), start_ + std::chrono::hours(24 * day)) << day; }
    }
    EXPECT_EQ(sim_->notifications.scheduled()[0].title, "Day 1");
    EXPECT_EQ(sim_->notifications.scheduled()[3].title, "Day 7");
}

TEST_F(RemindersTest, LaterStartsRefreshWithinTheTwelveHourMargin) {
    struct Case {
        Clock::duration later;
        bool moves;
    };
    // The first start stores day 1 as start + 24h. After 2h it is still 22h away and nothing
    // moves. After 18h it is only 6h away, inside the margin, and after 30h it has passed. In both
    // of those cases all four dates move, even day 3, which is still 54h away at 18h.
    const Case cases[] = {{2h, false}, {18h, true}, {30h, true}};
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        sim_->clock.offset = 0s;
        MakeFront(false)->ScheduleReminders();  // the first start
        // The log keeps counting across the cases, so only the difference belongs to this restart.
        std::size_t updatesBefore = Count("notifications", "update");
        Restart(c.later);
        EXPECT_EQ(Count("notifications", "update") - updatesBefore, c.moves ? 4u : 0u) << c.later.count();
        Clock::time_point base = c.moves ? start_ + c.later : start_;
        for (int day : {1, 3, 5, 7}) EXPECT_EQ(StoredDate(day), base + std::chrono::hours(24 * day)) << day;
        ba::SDKManager::instance = nullptr;
    }
}

TEST_F(RemindersTest, UpdatesKeepTheIdsAndTheScheduleSurvivesARestart) {
    MakeFront(false);
    engine_->Step();
    int id3 = eng::PlayerPrefs::GetInt("ID_NOTIFICATION_DAY_3");
    Restart(20h);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("ID_NOTIFICATION_DAY_3"), id3);
    ba::sdk::ServiceLog log;
    log.SetWriteToFile(false);
    // Built on its own log and apart from sim_, so the four entries it finds must come from what
    // was stored, not from the first object's memory.
    ba::sdk::SimNotifications reread(log);
    ASSERT_EQ(reread.scheduled().size(), 4u);
    for (const auto& n : reread.scheduled())
        if (n.id == id3) { EXPECT_EQ(n.fireTime, start_ + 20h + std::chrono::hours(72)); }
}

TEST_F(RemindersTest, AnUnreadableStoredDateIsTreatedAsPast) {
    MakeFront(false);
    engine_->Step();
    eng::PlayerPrefs::SetString("DATE_NOTIFICATION_DAY_1", "next tuesday");
    Restart(1h);
    EXPECT_TRUE(Logged(warnings_, "reminder date"));
    // One unreadable date is enough to refresh all four, although only an hour has passed and the
    // other dates are still good.
    EXPECT_EQ(Count("notifications", "update"), 4u);
    EXPECT_EQ(StoredDate(1), start_ + 1h + 24h);
}

TEST(ReminderTimes, LocalTextRoundTripsAndRejectsJunk) {
    // The text holds whole seconds, so a fraction in the current time would make the comparison
    // below fail.
    auto now = std::chrono::time_point_cast<std::chrono::seconds>(Clock::now());
    Clock::time_point back;
    ASSERT_TRUE(ba::SDKManager::ParseLocalTime(ba::SDKManager::FormatLocalTime(now), back));
    EXPECT_EQ(back, now);
    for (const char* bad : {"", "2026-13-01 00:00:00", "2026-01-01", "2026-01-01 10:00:00 extra", "garbage"})
        EXPECT_FALSE(ba::SDKManager::ParseLocalTime(bad, back)) << bad;
}

}  // namespace
