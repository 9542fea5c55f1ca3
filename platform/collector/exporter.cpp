/*
 * Runs one worker thread over a queue guarded by mutex_. Add puts records in and wakes the worker
 * when needed, Run waits until the queue says a batch is due, and SendOneBatch posts it and
 * reports the outcome back. The lock is dropped around network posts and file writes, so Add and
 * counts wait for neither. Destruction sets stopping_; the worker then makes its last attempts and
 * saves before it is joined.
 */
#include "platform/collector/exporter.h"

#include "engine/core/log.h"
#include "engine/io/file_write.h"

namespace ba::collector {

using Clock = std::chrono::steady_clock;

namespace {
SendPolicy PolicyOf(const ExporterConfig& c) {
    return {c.capacity, c.batchSize, c.flushInterval, c.firstRetry, c.longestRetry};
}
}  // namespace

// The queue is built from config_, not from the moved-from parameter, which relies on config_
// being declared before queue_.
Exporter::Exporter(ExporterConfig config, std::unique_ptr<LogTransport> transport)
    : config_(std::move(config)), transport_(std::move(transport)), queue_(PolicyOf(config_), config_.resource) {
    if (!config_.queueFile.empty()) {
        std::string error;
        queue_.Load(config_.queueFile, error);
        if (!error.empty()) eng::Log::Warning("Analytics: " + error);
    }
    // Started last: Load above runs without the lock, which is fine only while no other thread can
    // reach the queue.
    thread_ = std::thread([this] { Run(); });
}

Exporter::~Exporter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Exporter::Add(const AnalyticsRecord& record) {
    std::size_t waiting = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.Add(record, Clock::now());
        // Read under the lock for the test below: with a batchSize of 50, counts of 1 and 50 wake
        // the worker, while 2 to 49 leave it on its timer.
        waiting = queue_.Waiting();
    }
    // The first record starts the batch's clock; a full batch goes at once.
    if (waiting == 1 || waiting >= config_.batchSize) wake_.notify_all();
}

Exporter::Counts Exporter::counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {queue_.Waiting(), queue_.sent(), queue_.rejected(), queue_.droppedTotal()};
}

void Exporter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        const auto due = queue_.DueAt();
        if (Clock::now() < due) {
            // With no time to wait for, the plain wait avoids handing wait_until an extreme value
            // that can overflow.
            if (due == Clock::time_point::max()) wake_.wait(lock);
            else wake_.wait_until(lock, due);
            continue;
        }
        SendOneBatch(lock);
        if (queue_.TakeChanged()) SaveQueue(lock);
    }
    // The last hand-over: as many batches as the time allows, then the rest on disk.
    const auto deadline = Clock::now() + config_.finalFlush;
    while (!queue_.Empty() && Clock::now() < deadline && queue_.MayTry(Clock::now())) {
        if (!SendOneBatch(lock)) break;
    }
    if (queue_.TakeChanged()) SaveQueue(lock);
}

bool Exporter::SendOneBatch(std::unique_lock<std::mutex>& lock) {
    const OutgoingBatch batch = queue_.NextBatch();
    lock.unlock();
    std::string detail;
    const PostOutcome outcome = transport_->Post(batch.body, detail);
    lock.lock();
    queue_.Answered(batch, outcome, detail, Clock::now());
    // A refused batch also returns true, because trying it again is not called for; only Retry
    // ends the final flush early.
    return outcome != PostOutcome::Retry;
}

void Exporter::SaveQueue(std::unique_lock<std::mutex>& lock) {
    if (config_.queueFile.empty()) return;
    const std::string text = queue_.Serialize();
    // The text is a snapshot, so records may be added while it is being written.
    lock.unlock();
    std::string error;
    if (!eng::WriteFileAtomically(config_.queueFile, text, error))
        eng::Log::Warning("Analytics: the event queue could not be kept: " + error);
    lock.lock();
}

}  // namespace ba::collector
