#include "platform/collector/exporter.h"

#include "engine/core/log.h"
#include "engine/io/file_write.h"

namespace ba::collector {

using Clock = std::chrono::steady_clock;

Exporter::Exporter(ExporterConfig config, std::unique_ptr<LogTransport> transport)
    : config_(std::move(config)), transport_(std::move(transport)), queue_(config_.capacity) {
    if (!config_.queueFile.empty()) {
        std::string error;
        queue_.Load(config_.queueFile, error);
        if (!error.empty()) eng::Log::Warning("Analytics: " + error);
    }
    oldestArrived_ = Clock::now();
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
    nlohmann::ordered_json encoded = LogRecordJson(record);
    std::size_t waiting = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.Empty()) oldestArrived_ = Clock::now();
        const std::uint64_t droppedBefore = queue_.Dropped();
        queue_.Push(std::move(encoded));
        droppedTotal_ += queue_.Dropped() - droppedBefore;
        queueChanged_ = true;
        waiting = queue_.Size();
    }
    // The first record starts the batch's clock; a full batch goes at once.
    if (waiting == 1 || waiting >= config_.batchSize) wake_.notify_all();
}

Exporter::Counts Exporter::counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {queue_.Size(), sent_, rejected_, droppedTotal_};
}

void Exporter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        const auto due = [&] {
            if (queue_.Empty()) return Clock::time_point::max();
            const auto batchDue =
                queue_.Size() >= config_.batchSize ? Clock::now() : oldestArrived_ + config_.flushInterval;
            return std::max(batchDue, retryAt_);
        }();
        if (Clock::now() < due) {
            if (due == Clock::time_point::max()) wake_.wait(lock);
            else wake_.wait_until(lock, due);
            continue;
        }
        SendOneBatch(lock);
        if (queueChanged_) SaveQueue(lock);
    }
    // The last hand-over: as many batches as the time allows, then the rest on disk.
    const auto deadline = Clock::now() + config_.finalFlush;
    while (!queue_.Empty() && Clock::now() < deadline && Clock::now() >= retryAt_) {
        if (!SendOneBatch(lock)) break;
    }
    if (queueChanged_) SaveQueue(lock);
}

bool Exporter::SendOneBatch(std::unique_lock<std::mutex>& lock) {
    std::uint64_t last = 0;
    std::vector<nlohmann::ordered_json> batch = queue_.Front(config_.batchSize, last);
    const std::uint64_t dropped = queue_.Dropped();
    if (dropped) {
        AnalyticsRecord note{
            "internal", "analytics_dropped", {{"count", static_cast<std::int64_t>(dropped)}}, NowUnixNanos()};
        batch.push_back(LogRecordJson(note));
    }
    const std::string body = LogsRequestBody(batch, config_.resource);
    lock.unlock();
    std::string detail;
    const PostOutcome outcome = transport_->Post(body, detail);
    lock.lock();
    if (outcome == PostOutcome::Retry) {
        retryPause_ = retryPause_.count() == 0 ? config_.firstRetry : std::min(retryPause_ * 2, config_.longestRetry);
        retryAt_ = Clock::now() + retryPause_;
        if (!failing_)
            eng::Log::Warning("Analytics: the collector cannot be reached (" + detail + "); " +
                              std::to_string(queue_.Size()) + " events wait and are sent later");
        failing_ = true;
        return false;
    }
    if (failing_) eng::Log::Message("Analytics: the collector is reached again");
    failing_ = false;
    retryPause_ = std::chrono::milliseconds(0);
    retryAt_ = {};
    const std::size_t count = batch.size() - (dropped ? 1 : 0);
    queue_.RemoveThrough(last);
    if (dropped) queue_.ClearDropped();
    queueChanged_ = true;
    if (outcome == PostOutcome::Sent) {
        sent_ += count;
    } else {
        rejected_ += count;
        eng::Log::Warning("Analytics: the collector refused " + std::to_string(count) + " events (" + detail + ")");
    }
    oldestArrived_ = Clock::now();
    return true;
}

void Exporter::SaveQueue(std::unique_lock<std::mutex>& lock) {
    queueChanged_ = false;
    if (config_.queueFile.empty()) return;
    const std::string text = queue_.Serialize();
    lock.unlock();
    std::string error;
    if (!eng::WriteFileAtomically(config_.queueFile, text, error))
        eng::Log::Warning("Analytics: the event queue could not be kept: " + error);
    lock.lock();
}

}  // namespace ba::collector
