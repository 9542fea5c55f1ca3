#pragma once
// Sends analytics records to a collector from a thread of its own, so that
// no frame ever waits for the network, on SendQueue's rules: records are batched (sent once
// kBatchSize are waiting, or kFlushInterval after the oldest arrived),
// kept while the collector cannot be reached and retried with a growing
// pause (kFirstRetry doubling up to kLongestRetry), and bounded by the
// queue's capacity (the oldest dropped and counted; the next batch carries
// an "analytics_dropped" record with the count). With a queue file the
// waiting records are written there after each attempt and at the end, and
// read back at the next start.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/collector/log_transport.h"
#include "platform/otlp/analytics_record.h"
#include "platform/otlp/otlp_logs.h"
#include "platform/otlp/record_queue.h"
#include "platform/otlp/send_queue.h"

namespace ba::collector {

struct ExporterConfig {
    OtlpResource resource;
    std::filesystem::path queueFile;  // empty: the queue lives in memory only
    std::size_t capacity = RecordQueue::kDefaultCapacity;
    std::size_t batchSize = 50;
    std::chrono::milliseconds flushInterval{5000};
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{300000};
    // How long the destructor goes on trying to hand over what is waiting.
    std::chrono::milliseconds finalFlush{3000};
};

class Exporter final : public RecordSink {
public:
    Exporter(ExporterConfig config, std::unique_ptr<LogTransport> transport);
    // Sends what is waiting (for at most finalFlush), keeps the rest in the
    // queue file, and stops the thread.
    ~Exporter() override;
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;

    // Queues one record; never blocks on the network. Any thread.
    void Add(const AnalyticsRecord& record) override;

    struct Counts {
        std::size_t waiting = 0;
        std::uint64_t sent = 0;      // records the collector took
        std::uint64_t rejected = 0;  // records in batches it refused
        std::uint64_t dropped = 0;   // records that gave way for room
    };
    Counts counts() const;

private:
    void Run();
    bool SendOneBatch(std::unique_lock<std::mutex>& lock);
    void SaveQueue(std::unique_lock<std::mutex>& lock);

    ExporterConfig config_;
    std::unique_ptr<LogTransport> transport_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    SendQueue queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace ba::collector
