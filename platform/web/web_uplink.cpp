#include "platform/web/web_uplink.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/otlp/collector_analytics.h"
#include "platform/otlp/install_id.h"
#include "platform/otlp/otlp_logs.h"
#include "platform/sdk/simulated_backends.h"
#include "platform/web/page_analytics.h"
#include "platform/web/page_reminders.h"
#include "platform/web/page_review.h"
#include "src/console/frame_rate_panel.h"
#include "src/match/level_manager.h"
#include "src/match/team.h"
#include "src/profile/game_settings.h"

namespace ba::web {

// page_library.js. The page's settings: 0 while config.json is on its way,
// 1 once they are known; a setting's text (malloc'd, the caller frees it).
extern "C" int ba_page_settings_ready();
extern "C" char* ba_page_setting(const char* name);
// A match ended (1: the player won).
extern "C" void ba_page_match_ended(int victory);

namespace {
std::string PageSetting(const char* name) {
    char* text = ba_page_setting(name);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}
}  // namespace

WebUplink::WebUplink() : self_(std::make_shared<WebUplink*>(this)) {
    collector::OtlpResource resource;
    resource.serviceVersion = eng::Application::version();
    resource.instanceId = collector::StoredInstallId();
    analytics_ =
        std::make_unique<PageAnalytics>(std::move(resource), eng::DataFolder::Path() / collector::kQueueFileName);
}

WebUplink::~WebUplink() { *self_ = nullptr; }

eng::ServiceBackends WebUplink::Wrap(eng::ServiceBackends inner) {
    // Asked at each event: the player's answer, and a page whose settings name a collector.
    collector::ConsentCheck consent = [this] { return !analyticsOff_ && GameSettings::UsageDataShared(); };
    design_ = std::make_unique<collector::CollectedDesignAnalytics>(inner.designAnalytics, *analytics_, consent);
    custom_ = std::make_unique<collector::CollectedCustomAnalytics>(inner.customAnalytics, *analytics_, consent);
    publisher_ = std::make_unique<collector::CollectedPublisher>(inner.publisher, *analytics_, consent);
    reminders_ = std::make_unique<PageReminders>(inner.notifications);
    // The schedule the simulated backend kept from earlier visits: this
    // page's timers for it (a start that finds the reminders far enough
    // ahead changes nothing and so sends none).
    if (const auto* kept = dynamic_cast<const sdk::SimNotifications*>(inner.notifications))
        for (const sdk::ScheduledNotification& r : kept->scheduled())
            reminders_->Schedule(r.id, eng::Notification{.title = r.title, .text = r.text, .fireTime = r.fireTime});
    review_ = std::make_unique<PageReview>(inner.review);
    inner.designAnalytics = design_.get();
    inner.customAnalytics = custom_.get();
    inner.publisher = publisher_.get();
    inner.notifications = reminders_.get();
    inner.review = review_.get();
    return inner;
}

void WebUplink::ReadSettings() {
    if (settingsRead_ || !ba_page_settings_ready()) return;
    settingsRead_ = true;
    const std::string address = PageSetting("analytics");
    const std::string endpoint = collector::LogsEndpoint(address);
    if (endpoint.empty()) {
        if (!address.empty())
            eng::Log::Warning(
                "Analytics: the page's analytics address is not an http:// or https:// address; "
                "nothing is sent");
        // Events waiting from an earlier visit stay in the queue for a page that names a collector.
        analyticsOff_ = true;
        return;
    }
    analytics_->SetEndpoint(endpoint);
    eng::Log::Message("Analytics: events go to " + endpoint + " while the player shares usage data");
}

void WebUplink::WatchMatch() {
    LevelManager* level = LevelManager::INS.get();
    if (!level || level == watched_) return;
    watched_ = level;
    std::weak_ptr<WebUplink*> self = self_;
    level->OnGameOver.AddCallback([self](int loser) {
        if (auto alive = self.lock(); alive && *alive) ba_page_match_ended(loser == ToInt(Team::enemies) ? 1 : 0);
    });
}

void WebUplink::Tick() {
    ReadSettings();
    WatchMatch();
    // Until the settings are known events wait in the queue; none is sent.
    analytics_->Tick();
}

void WebUplink::PageHiding() { analytics_->PageHiding(); }

}  // namespace ba::web

// The page's answer to navigator.storage.persist(): 1 kept, 0 refused,
// -1 the browser has no such question. Shown in the developer overlay's Info.
extern "C" EMSCRIPTEN_KEEPALIVE void ba_web_storage_answer(int kept) {
    ba::MorloInfo::SetPlatformNote(kept > 0    ? "Storage: persistent (kept under pressure)"
                                   : kept == 0 ? "Storage: best effort (the browser may clear it)"
                                               : "Storage: no persistence API in this browser");
}
