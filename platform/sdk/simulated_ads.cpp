/*
 * Plays the part of an ad SDK on a clock that Tick moves. Load and Show change the state of one ad
 * unit, and most outcomes wait in a queue until Tick raises them, so a caller hears of a load or a
 * failed display on a later frame. Close and Click act on the overlay and raise their events at
 * once. A unit goes from Idle through Loading, Ready and Showing back to Idle, so an ad must be
 * loaded again before its next show.
 */
#include "platform/sdk/simulated_ads.h"

namespace ba::sdk {
namespace {
const char* Format(bool rewarded) { return rewarded ? "rewarded" : "interstitial"; }
}  // namespace

void SimAdMediation::InitializeSdk() {
    log_.Record("ads", "initialize");
    initDue_ = now_ + config_.initDelaySeconds;
}

void SimAdMediation::Load(const std::string& id, bool rewarded) {
    log_.Record("ads", rewarded ? "load_rewarded" : "load_interstitial");
    // The unit comes into being on its first load. The outcome is fixed here and not when the
    // delay ends: after FailNextLoads(1), the first of two loads fails and the second succeeds,
    // even when both are pending together.
    Unit& u = UnitOf(id, rewarded);
    if (u.state == State::Showing) return;  // the SDK reloads after the close
    u.state = State::Loading;
    u.due = now_ + config_.loadDelaySeconds;
    u.willFail = failLoads_ > 0;
    if (failLoads_ > 0) --failLoads_;
}

bool SimAdMediation::IsReady(const std::string& id, bool rewarded) {
    // Looks the unit up with find, since UnitOf would add an entry for an id that was merely asked
    // about.
    auto& units = rewarded ? rewardedUnits_ : interstitialUnits_;
    auto it = units.find(id);
    return it != units.end() && it->second.state == State::Ready;
}

void SimAdMediation::Show(const std::string& id, bool rewarded) {
    log_.Record("ads", rewarded ? "show_rewarded" : "show_interstitial");
    Unit& u = UnitOf(id, rewarded);
    // A refused show uses up one planned failure and leaves the unit Idle. The caller learns of it
    // through displayFailed on a Tick, not from this call.
    if (u.state != State::Ready || overlay_.visible || failDisplays_ > 0) {
        if (failDisplays_ > 0) --failDisplays_;
        u.state = State::Idle;
        events_.push_back({rewarded, 2, id});
        return;
    }
    u.state = State::Showing;
    overlay_ = {true, rewarded, id, now_};
    overlayChanged.Raise(true);
}

void SimAdMediation::Close() { CloseOverlay(true); }

void SimAdMediation::CloseOverlay(bool watchedToEnd) {
    if (!overlay_.visible) return;
    // Cleared before anything is raised, so a handler that calls Close again returns at once.
    overlay_.visible = false;
    overlayChanged.Raise(false);
    // The unit is Idle before hidden goes out, because Load ignores a unit that is still Showing
    // and handlers may load the next ad from there.
    UnitOf(overlay_.adUnitId, overlay_.rewarded).state = State::Idle;
    log_.Record("ads", "closed", {{"format", Format(overlay_.rewarded)}});
    // The reward comes before hidden, so a listener already knows whether it was earned when the
    // ad goes away.
    if (overlay_.rewarded && watchedToEnd && config_.rewardOnClose) rewarded_.rewardReceived.Raise(overlay_.adUnitId);
    Events(overlay_.rewarded).hidden.Raise(overlay_.adUnitId);
}

void SimAdMediation::Click() {
    if (!overlay_.visible) return;
    log_.Record("ads", "clicked", {{"format", Format(overlay_.rewarded)}});
    Events(overlay_.rewarded).clicked.Raise(overlay_.adUnitId);
}

void SimAdMediation::Tick(double now) {
    now_ = now;
    if (initDue_ >= 0 && now_ >= initDue_) {
        // -1 means no initialisation is pending, so the event is raised once for a request.
        initDue_ = -1;
        log_.Record("ads", "initialized");
        initialized_.Raise();
    }
    for (bool rewarded : {false, true}) {
        for (auto& [id, u] : rewarded ? rewardedUnits_ : interstitialUnits_) {
            // With a load at time 10 and a delay of 0.5, Tick(10.4) passes the unit over and
            // Tick(10.5) settles it.
            if (u.state != State::Loading || now_ < u.due) continue;
            u.state = u.willFail ? State::Idle : State::Ready;
            events_.push_back({rewarded, u.willFail ? 1 : 0, id});
        }
    }
    if (overlay_.visible && config_.autoCloseSeconds > 0 && now_ - overlay_.shownAt >= config_.autoCloseSeconds)
        CloseOverlay(true);
    // Handlers may load again, which queues more: deliver only what was due.
    for (std::size_t n = events_.size(); n > 0 && !events_.empty(); --n) {
        // Taken off the queue before the raise, as a handler may push to the same queue.
        PendingEvent e = std::move(events_.front());
        events_.pop_front();
        eng::AdFormatEvents& ev = Events(e.rewarded);
        switch (e.kind) {
            case 0:
                log_.Record("ads", "loaded", {{"format", Format(e.rewarded)}});
                ev.loaded.Raise(e.adUnitId);
                break;
            case 1:
                log_.Record("ads", "load_failed", {{"format", Format(e.rewarded)}});
                ev.loadFailed.Raise(e.adUnitId);
                break;
            case 2:
                log_.Record("ads", "display_failed", {{"format", Format(e.rewarded)}});
                ev.displayFailed.Raise(e.adUnitId);
                break;
            default: break;
        }
    }
}

void SimAdMediation::CreateBanner(const std::string&, eng::BannerPosition position) {
    log_.Record("ads", "create_banner",
                {{"position", position == eng::BannerPosition::BottomCenter ? "bottom_center" : "top_center"}});
}

void SimAdMediation::ShowBanner(const std::string&) {
    log_.Record("ads", "show_banner");
    bannerVisible_ = true;
}

void SimAdMediation::HideBanner(const std::string&) {
    log_.Record("ads", "hide_banner");
    bannerVisible_ = false;
}

}  // namespace ba::sdk
