#pragma once
// The browser's own backends in a session's set: analytics to the collector
// the page's settings name (config.json beside the page, or ?analytics= in
// its address), only while the player agrees to share usage data; the
// reminders through the page's service worker; the review request as a link
// to the listing. Each wraps the simulated backend, which keeps its journal.
//
// Tick also watches the end of each match: the page then asks for
// persistent storage (after the first), and arms its notification
// permission question for the player's next tap after a win (never at load).
#include <memory>

#include "engine/services/service_backends.h"

namespace ba {
class LevelManager;
}
namespace ba::collector {
class CollectedDesignAnalytics;
class CollectedCustomAnalytics;
class CollectedPublisher;
}  // namespace ba::collector

namespace ba::web {

class PageAnalytics;
class PageReminders;
class PageReview;

class WebUplink final : public eng::IServiceUplink {
public:
    WebUplink();
    ~WebUplink() override;
    eng::ServiceBackends Wrap(eng::ServiceBackends inner) override;
    void Tick() override;
    // The page is hiding: waiting analytics go at once.
    void PageHiding();

    const PageAnalytics& analytics() const { return *analytics_; }
    const PageReminders* reminders() const { return reminders_.get(); }
    bool settingsRead() const { return settingsRead_; }

private:
    void ReadSettings();
    void WatchMatch();

    std::unique_ptr<PageAnalytics> analytics_;
    std::unique_ptr<collector::CollectedDesignAnalytics> design_;
    std::unique_ptr<collector::CollectedCustomAnalytics> custom_;
    std::unique_ptr<collector::CollectedPublisher> publisher_;
    std::unique_ptr<PageReminders> reminders_;
    std::unique_ptr<PageReview> review_;
    std::shared_ptr<WebUplink*> self_;  // the match's callback finds the uplink through it, or nothing
    const LevelManager* watched_ = nullptr;
    bool settingsRead_ = false;
    bool analyticsOff_ = false;
};

}  // namespace ba::web
