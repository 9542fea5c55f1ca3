#pragma once
// The services front's analytics from a browser page: records are encoded
// here, with the same code and on the same rules as the desktop's exporter
// (SendQueue: batched by count and time, bounded, retried with back-off),
// and the page only carries the bytes: fetch with keepalive (which the
// browser finishes after the page is gone; sendBeacon where a browser has no
// keepalive fetch), also for what waits as the page hides. Nothing blocks a frame: a request goes out
// from Tick and its answer comes back on a later frame.
//
// The waiting records are kept in "analytics-queue.json" in the data
// folder, which the page keeps in IndexedDB, so what could not be sent
// offline goes at a later visit.
#include <filesystem>
#include <string>

#include "platform/otlp/analytics_record.h"
#include "platform/otlp/send_queue.h"

namespace ba::web {

class PageAnalytics final : public collector::RecordSink {
public:
    PageAnalytics(collector::OtlpResource resource, std::filesystem::path queueFile);
    ~PageAnalytics() override;
    PageAnalytics(const PageAnalytics&) = delete;
    PageAnalytics& operator=(const PageAnalytics&) = delete;

    // Where requests go ("…/v1/logs"); empty until the page's settings say.
    void SetEndpoint(std::string endpoint) { endpoint_ = std::move(endpoint); }
    const std::string& endpoint() const { return endpoint_; }

    void Add(const collector::AnalyticsRecord& record) override;
    // Once a frame: sends a batch that is due, keeps the queue file.
    void Tick();
    // The page is hiding (and may be gone next): what waits goes at once.
    void PageHiding();
    // The page's answer to the request in flight (an HTTP status; 0: none).
    void Answered(int status, const std::string& detail);

    const collector::SendQueue& queue() const { return queue_; }
    bool inFlight() const { return inFlight_; }

private:
    void SaveQueue();

    collector::SendQueue queue_;
    std::filesystem::path queueFile_;
    std::string endpoint_;
    collector::OutgoingBatch flying_;
    bool inFlight_ = false;
};

// The one page exporter, for the page's callbacks (null while none).
PageAnalytics* CurrentPageAnalytics();

}  // namespace ba::web
