/*
 * Drives the send queue by hand through batching, retry pauses, drop reports and the meaning of
 * HTTP statuses. No network or sleeping is involved: each test passes its own time points to Add,
 * Answered and MayTry. The cycle is Add, NextBatch, then Answered with an outcome, and records
 * leave the queue only at that last step or when room runs out.
 */
#include "platform/otlp/send_queue.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace ba::collector {
namespace {

using Clock = SendQueue::Clock;
using std::chrono::milliseconds;

// The record's own timestamp is a constant 1; the queue measures waiting from the time given to
// Add.
AnalyticsRecord Event(int n) { return {"custom", "event" + std::to_string(n), {}, 1}; }

// Reads the names back from the request body, so a drop note added to the batch shows up here as
// well.
std::vector<std::string> NamesIn(const OutgoingBatch& batch) {
    std::vector<std::string> names;
    const auto body = nlohmann::json::parse(batch.body);
    for (const auto& r : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"])
        names.push_back(r["body"]["stringValue"].get<std::string>());
    return names;
}

// Capacity exceeds the batch size by one, so a full queue keeps a record back after a batch. The
// retry limit is reached after two doublings: 1000, 2000, 4000.
SendPolicy Small() {
    SendPolicy p;
    p.capacity = 4;
    p.batchSize = 3;
    p.flushInterval = milliseconds(5000);
    p.firstRetry = milliseconds(1000);
    p.longestRetry = milliseconds(4000);
    return p;
}

TEST(SendQueueTest, ABatchIsDueWhenFullOrWhenItsOldestRecordHasWaitedLongEnough) {
    SendQueue q(Small(), {});
    const auto t0 = Clock::now();
    EXPECT_EQ(q.DueAt(), Clock::time_point::max()) << "nothing waits";
    q.Add(Event(1), t0);
    EXPECT_EQ(q.DueAt(), t0 + milliseconds(5000)) << "the oldest's wait";
    q.Add(Event(2), t0 + milliseconds(4000));
    EXPECT_EQ(q.DueAt(), t0 + milliseconds(5000)) << "a later record does not push the batch back";
    q.Add(Event(3), t0 + milliseconds(4500));
    // The third record fills the batch, so the due time falls to t0 or earlier although that
    // record came 4.5 s later.
    EXPECT_LE(q.DueAt(), t0) << "a full batch goes at once";
    const OutgoingBatch b = q.NextBatch();
    EXPECT_EQ(NamesIn(b), (std::vector<std::string>{"event1", "event2", "event3"}));
    q.Answered(b, PostOutcome::Sent, "", t0 + milliseconds(4600));
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(q.sent(), 3u);
}

TEST(SendQueueTest, AnUnreachableCollectorKeepsTheBatchAndWaitsLongerEachTime) {
    SendQueue q(Small(), {});
    auto now = Clock::now();
    q.Add(Event(1), now);
    // 1 s, 2 s, 4 s, then the longest pause again.
    for (const int pause : {1000, 2000, 4000, 4000}) {
        SCOPED_TRACE(pause);
        // A Retry answer keeps the record, so each round's NextBatch hands out the same one again.
        q.Answered(q.NextBatch(), PostOutcome::Retry, "down", now);
        EXPECT_FALSE(q.MayTry(now + milliseconds(pause - 1)));
        EXPECT_TRUE(q.MayTry(now + milliseconds(pause)));
        EXPECT_EQ(q.Waiting(), 1u);
        // Moves to the first moment at which a try is allowed, so the next failure starts its
        // pause there.
        now += milliseconds(pause);
    }
    q.Answered(q.NextBatch(), PostOutcome::Sent, "", now);
    EXPECT_TRUE(q.Empty());
    EXPECT_TRUE(q.MayTry(now)) << "back on: no pause left";
}

TEST(SendQueueTest, DroppedRecordsAreReportedOnceAndDropsDuringASendByTheNextBatch) {
    SendQueue q(Small(), {});
    const auto now = Clock::now();
    for (int i = 1; i <= 6; ++i) q.Add(Event(i), now);  // capacity 4: events 1 and 2 give way
    EXPECT_EQ(q.droppedTotal(), 2u);
    const OutgoingBatch first = q.NextBatch();
    EXPECT_EQ(NamesIn(first), (std::vector<std::string>{"event3", "event4", "event5", "analytics_dropped"}));
    // The body holds four log records, but the drop note is not a queued record and is not
    // counted.
    EXPECT_EQ(first.records, 3u);
    EXPECT_EQ(first.dropNote, 2u);
    q.Add(Event(7), now);  // while the first is on its way: full, event 3 gives way
    // Events 4 and 5 leave with this answer. Event 3 had already given way to event 7, so events 6
    // and 7 remain.
    q.Answered(first, PostOutcome::Sent, "", now);
    const OutgoingBatch second = q.NextBatch();
    EXPECT_EQ(NamesIn(second), (std::vector<std::string>{"event6", "event7", "analytics_dropped"}));
    EXPECT_EQ(second.dropNote, 1u);
    // A rejected batch is removed like a sent one and not tried again; its two events count as
    // rejected, the note does not.
    q.Answered(second, PostOutcome::Rejected, "HTTP 400", now);
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(q.NextBatch().dropNote, 0u) << "reported once";
    EXPECT_EQ(q.rejected(), 2u);
}

TEST(SendQueueTest, StatusesBecomeOutcomes) {
    // Status 0, which is no HTTP status, is retried like 408, 429 and 503. The other 4xx codes
    // here and the redirect are final.
    const std::pair<long, PostOutcome> cases[] = {
        {200, PostOutcome::Sent},     {204, PostOutcome::Sent},     {0, PostOutcome::Retry},
        {408, PostOutcome::Retry},    {429, PostOutcome::Retry},    {503, PostOutcome::Retry},
        {400, PostOutcome::Rejected}, {404, PostOutcome::Rejected}, {301, PostOutcome::Rejected},
    };
    for (const auto& [status, outcome] : cases) EXPECT_EQ(OutcomeOfStatus(status), outcome) << status;
}

}  // namespace
}  // namespace ba::collector
