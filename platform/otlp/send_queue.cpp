/*
 * Decides when waiting records go out and what an answer does to them. Add encodes and queues a
 * record, DueAt says when to send, NextBatch copies the oldest records into a request, and
 * Answered must then be given that same batch, since only it removes records. A batch in flight
 * therefore stays queued, and in the saved text, until the collector has answered.
 */
#include "platform/otlp/send_queue.h"

#include <algorithm>

#include "engine/core/log.h"

namespace ba::collector {

PostOutcome OutcomeOfStatus(long status) {
    if (status >= 200 && status < 300) return PostOutcome::Sent;
    // What matches neither test is Rejected, redirects included: 503 is tried again, 301 and 400
    // are not.
    if (status == 0 || status == 408 || status == 429 || status >= 500) return PostOutcome::Retry;
    return PostOutcome::Rejected;
}

SendQueue::SendQueue(SendPolicy policy, OtlpResource resource)
    : policy_(policy), resource_(std::move(resource)), queue_(policy.capacity), oldestArrived_(Clock::now()) {}

void SendQueue::Load(const std::filesystem::path& file, std::string& error) { queue_.Load(file, error); }

void SendQueue::Add(const AnalyticsRecord& record, Clock::time_point now) {
    if (queue_.Empty()) oldestArrived_ = now;
    const std::uint64_t droppedBefore = queue_.Dropped();
    queue_.Push(LogRecordJson(record));
    // The queue's own count shrinks once drops are reported, so the running total is built from
    // the difference around each Push.
    droppedTotal_ += queue_.Dropped() - droppedBefore;
    changed_ = true;
}

SendQueue::Clock::time_point SendQueue::DueAt() const {
    if (queue_.Empty()) return Clock::time_point::max();
    // A full batch goes at once (Clock's epoch is always past).
    const auto batchDue =
        queue_.Size() >= policy_.batchSize ? Clock::time_point{} : oldestArrived_ + policy_.flushInterval;
    // A retry pause outranks a full batch: 50 waiting records still wait until retryAt_.
    return std::max(batchDue, retryAt_);
}

OutgoingBatch SendQueue::NextBatch(std::size_t maxRecords) const {
    OutgoingBatch batch;
    std::vector<nlohmann::ordered_json> records = queue_.Front(maxRecords, batch.lastSequence);
    batch.records = records.size();
    batch.dropNote = queue_.Dropped();
    if (batch.dropNote) {
        AnalyticsRecord note{
            "internal", "analytics_dropped", {{"count", static_cast<std::int64_t>(batch.dropNote)}}, NowUnixNanos()};
        // The note is added after batch.records was taken and never enters the queue: 50 records
        // and a note make 51 in the body but count as 50.
        records.push_back(LogRecordJson(note));
    }
    batch.body = LogsRequestBody(records, resource_);
    return batch;
}

void SendQueue::Answered(const OutgoingBatch& batch, PostOutcome outcome, const std::string& detail,
                         Clock::time_point now) {
    if (outcome == PostOutcome::Retry) {
        // With the default policy the pauses run 1 s, 2 s, 4 s and so on to 256 s, then stay at
        // 300 s.
        retryPause_ = retryPause_.count() == 0 ? policy_.firstRetry : std::min(retryPause_ * 2, policy_.longestRetry);
        retryAt_ = now + retryPause_;
        if (!failing_)
            eng::Log::Warning("Analytics: the collector cannot be reached (" + detail + "); " +
                              std::to_string(queue_.Size()) + " events wait and are sent later");
        failing_ = true;
        return;
    }
    if (failing_) eng::Log::Message("Analytics: the collector is reached again");
    failing_ = false;
    retryPause_ = std::chrono::milliseconds(0);
    retryAt_ = {};
    // Removal goes by sequence number because the batch's first records may have been dropped for
    // room while it was in flight.
    queue_.RemoveThrough(batch.lastSequence);
    // Drops after the batch was made are reported by the next one.
    queue_.ForgetDropped(batch.dropNote);
    changed_ = true;
    if (outcome == PostOutcome::Sent) {
        sent_ += batch.records;
    } else {
        rejected_ += batch.records;
        eng::Log::Warning("Analytics: the collector refused " + std::to_string(batch.records) + " events (" + detail +
                          ")");
    }
    // Records left over start a new flushInterval from now, unless they already fill a batch.
    oldestArrived_ = now;
}

bool SendQueue::TakeChanged() {
    const bool was = changed_;
    changed_ = false;
    return was;
}

}  // namespace ba::collector
