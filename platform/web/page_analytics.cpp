#include "platform/web/page_analytics.h"

#include <emscripten/emscripten.h>

#include "engine/core/log.h"
#include "engine/io/file_write.h"

namespace ba::web {

// The page's side (page_library.js): a keepalive fetch whose answer comes
// back through ba_web_analytics_answer.
extern "C" void ba_page_post_logs(const char* endpoint, const char* body);
// The data folder to IndexedDB now (a hiding page may not live to its timer).
extern "C" void ba_page_flush_data();

namespace {
PageAnalytics* g_current = nullptr;
using Clock = collector::SendQueue::Clock;
// A keepalive request carries at most 64 KiB: a batch of 50 records is far
// below; the one sent as the page hides is bounded as well.
constexpr std::size_t kHidingRecords = 100;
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
    // What waits goes now, as a keepalive request the browser finishes
    // even if the page is gone; its records stay queued until it answers (a
    // page closed first sends them again next visit rather than lose them).
    // A collector that was not reached is left to the back-off.
    if (!endpoint_.empty() && !inFlight_ && !queue_.Empty() && queue_.Reachable()) {
        flying_ = queue_.NextBatch(kHidingRecords);
        inFlight_ = true;
        ba_page_post_logs(endpoint_.c_str(), flying_.body.c_str());
    }
    // The queue file as it is now: a hiding page may not live to the data folder's timer.
    if (queue_.TakeChanged()) SaveQueue();
    ba_page_flush_data();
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
