#pragma once
// What waits to go to a collector and when it goes: records are batched
// (a batch is due once batchSize are waiting, or flushInterval after the
// oldest arrived), a batch the collector could not take stays and is tried
// again after a growing pause (firstRetry doubling up to longestRetry), and
// the queue is bounded (the oldest dropped and counted; the next batch
// carries an "analytics_dropped" record with the count). No clock and no
// network of its own: the desktop's exporter runs it on a thread, the
// browser's page on its frames, and both say what the collector answered.
//
// Not thread-safe: the caller guards it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/otlp/analytics_record.h"
#include "platform/otlp/otlp_logs.h"
#include "platform/otlp/record_queue.h"

namespace ba::collector {

enum class PostOutcome {
    Sent,      // the collector took the batch (2xx)
    Retry,     // no answer, a timeout, 408, 429 or a server error: keep it
    Rejected,  // the collector refused the batch itself (another 4xx): sending it again won't help
};

// An HTTP status as an outcome (0: no answer at all).
PostOutcome OutcomeOfStatus(long status);

struct SendPolicy {
    std::size_t capacity = RecordQueue::kDefaultCapacity;
    std::size_t batchSize = 50;
    std::chrono::milliseconds flushInterval{5000};
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{300000};
};

// One export request and the records it holds.
struct OutgoingBatch {
    std::string body;
    std::uint64_t lastSequence = 0;
    std::size_t records = 0;     // the queue's records in it (the drop note not counted)
    std::uint64_t dropNote = 0;  // the dropped count it reports (0: none)
};

class SendQueue {
public:
    using Clock = std::chrono::steady_clock;

    SendQueue(SendPolicy policy, OtlpResource resource);

    // Reads the records a queue file kept (see RecordQueue::Load).
    void Load(const std::filesystem::path& file, std::string& error);
    void Add(const AnalyticsRecord& record, Clock::time_point now);

    // When the next batch is due (Clock::time_point::max() with nothing waiting).
    Clock::time_point DueAt() const;
    // Not waiting out a retry pause.
    bool MayTry(Clock::time_point now) const { return now >= retryAt_; }
    // The last attempt reached the collector (or none was made yet).
    bool Reachable() const { return !failing_; }
    // The oldest records, at most maxRecords of them, as one request.
    OutgoingBatch NextBatch(std::size_t maxRecords) const;
    OutgoingBatch NextBatch() const { return NextBatch(policy_.batchSize); }
    // The collector's answer to a batch made by NextBatch. Sent or rejected
    // records leave the queue; a retry keeps them and pauses.
    void Answered(const OutgoingBatch& batch, PostOutcome outcome, const std::string& detail, Clock::time_point now);

    // Whether the queue changed since the last call (time to rewrite its file).
    bool TakeChanged();
    std::string Serialize() const { return queue_.Serialize(); }

    std::size_t Waiting() const { return queue_.Size(); }
    bool Empty() const { return queue_.Empty(); }
    std::uint64_t sent() const { return sent_; }
    std::uint64_t rejected() const { return rejected_; }
    std::uint64_t droppedTotal() const { return droppedTotal_; }
    const SendPolicy& policy() const { return policy_; }

private:
    SendPolicy policy_;
    OtlpResource resource_;
    RecordQueue queue_;
    Clock::time_point oldestArrived_{};
    Clock::time_point retryAt_{};
    std::chrono::milliseconds retryPause_{0};
    std::uint64_t sent_ = 0, rejected_ = 0, droppedTotal_ = 0;
    bool changed_ = false;
    bool failing_ = false;  // the last attempt failed (logged once until one succeeds)
};

}  // namespace ba::collector
