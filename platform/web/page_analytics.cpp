#include "platform/web/page_analytics.h"

#include <emscripten/emscripten.h>

#include "engine/core/log.h"
#include "engine/io/file_write.h"

namespace ba::web {

// The page's side (page_library.js): a keepalive fetch whose answer comes
// back through ba_web_analytics_answer, and a beacon (1: the browser took it).
extern "C" void ba_page_post_logs(const char* endpoint, const char* body);
extern "C" int ba_page_beacon_logs(const char* endpoint, const char* body);

namespace {
PageAnalytics* g_current = nullptr;
using Clock = collector::SendQueue::Clock;
// A keepalive request or a beacon carries at most 64 KiB; a batch of 50
// records is far below, a beacon of everything need not be.
constexpr std::size_t kBeaconRecords = 100;
}  // namespace

PageAnalytics* CurrentPageAnalytics() { return g_current; }

PageAnalytics::PageAnalytics(collector::OtlpResource resource, std::filesystem::path queueFile)
    : queue_(collector::SendPolicy{}, std::move(resource)), queueFile_(std::move(queueFile)) {
    std::string error;
    queue_.Load(queueFile_, error);
    if (!error.empty()) eng::Log::Warning("Analytics: " + error);
    g_current = this;
}

PageAnalytics::~PageAnalytics() {
    if (g_current == this) g_current = nullptr;
}

void PageAnalytics::Add(const collector::AnalyticsRecord& record) { queue_.Add(record, Clock::now()); }

void PageAnalytics::Tick() {
    const auto now = Clock::now();
    if (!endpoint_.empty() && !inFlight_ && now >= queue_.DueAt()) {
        flying_ = queue_.NextBatch();
        inFlight_ = true;
        ba_page_post_logs(endpoint_.c_str(), flying_.body.c_str());
    }
    if (queue_.TakeChanged()) SaveQueue();
}

void PageAnalytics::Answered(int status, const std::string& detail) {
    if (!inFlight_) return;
    inFlight_ = false;
    const collector::PostOutcome outcome = collector::OutcomeOfStatus(status);
    const std::string why = status == 0 ? detail : "the collector answered HTTP " + std::to_string(status);
    queue_.Answered(flying_, outcome, why, Clock::now());
    flying_ = {};
}

void PageAnalytics::PageHiding() {
    // A request in flight may still land; its records stay queued until it
    // answers. A collector that was not reached gets no beacon: its records
    // would be taken for sent and lost.
    if (!endpoint_.empty() && !inFlight_ && !queue_.Empty() && queue_.Reachable()) {
        const collector::OutgoingBatch batch = queue_.NextBatch(kBeaconRecords);
        // The browser sends a beacon it took after the page is gone; it
        // never says whether the collector got it.
        if (ba_page_beacon_logs(endpoint_.c_str(), batch.body.c_str()))
            queue_.Answered(batch, collector::PostOutcome::Sent, "", Clock::now());
    }
    if (queue_.TakeChanged()) SaveQueue();
}

void PageAnalytics::SaveQueue() {
    std::string error;
    if (!eng::WriteFileAtomically(queueFile_, queue_.Serialize(), error))
        eng::Log::Warning("Analytics: the event queue could not be kept: " + error);
}

}  // namespace ba::web

extern "C" EMSCRIPTEN_KEEPALIVE void ba_web_analytics_answer(int status, const char* detail) {
    if (ba::web::PageAnalytics* a = ba::web::CurrentPageAnalytics()) a->Answered(status, detail ? detail : "");
}
