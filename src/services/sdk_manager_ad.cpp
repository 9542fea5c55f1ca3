/*
 * Drives one ad unit through a cycle of load, show and reload. Initialize hooks the handlers into
 * the event group of the unit's format and requests the first load; after that the SDK's events
 * call the handlers, which log, run the callbacks stored by Show and request the next load. A set
 * sdk_ marks the unit as initialized: without it LoadAd does nothing and IsReady answers false.
 */
#include "src/services/sdk_manager_ad.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "src/services/installed_backends.h"

namespace ba {

SDKManagerAd::~SDKManagerAd() { Unsubscribe(); }

// The clamp keeps the shift in range and caps the wait: attempt 1 gives 2, attempt 3 gives 8,
// attempt 6 and above give 64.
int SDKManagerAd::RetryDelayMs(std::int32_t attempt) { return 1 << std::clamp(attempt, 0, 6); }

void SDKManagerAd::Initialize(eng::IAdMediation& sdk, Scheduler scheduler) {
    // A repeated Initialize must drop the earlier handlers first, or each event would be handled
    // twice.
    Unsubscribe();
    sdk_ = &sdk;
    scheduler_ = std::move(scheduler);
    id = ID_Android;
    // Unsubscribe picks the group by type again, so type must stay the same while subscribed;
    // otherwise the tokens would go to the wrong group.
    eng::AdFormatEvents& ev = type == Type::Rewarded ? sdk.rewardedEvents() : sdk.interstitialEvents();
    tokens_[0] = ev.loaded.AddCallback([this](const std::string& i) { Loaded(i); });
    tokens_[1] = ev.loadFailed.AddCallback([this](const std::string& i) { LoadFailed(i); });
    tokens_[2] = ev.clicked.AddCallback([this](const std::string& i) { Clicked(i); });
    tokens_[3] = ev.hidden.AddCallback([this](const std::string& i) { Hidden(i); });
    tokens_[4] = ev.displayFailed.AddCallback([this](const std::string& i) { FailedToDisplay(i); });
    if (type == Type::Rewarded)
        tokens_[5] = ev.rewardReceived.AddCallback([this](const std::string& i) { ReceivedReward(i); });
    LoadAd();
}

void SDKManagerAd::Unsubscribe() {
    // Also true after Forget, so the destructor then leaves the SDK alone.
    if (!sdk_) return;
    eng::AdFormatEvents& ev = type == Type::Rewarded ? sdk_->rewardedEvents() : sdk_->interstitialEvents();
    ev.loaded.RemoveCallback(tokens_[0]);
    ev.loadFailed.RemoveCallback(tokens_[1]);
    ev.clicked.RemoveCallback(tokens_[2]);
    ev.hidden.RemoveCallback(tokens_[3]);
    ev.displayFailed.RemoveCallback(tokens_[4]);
    if (type == Type::Rewarded) ev.rewardReceived.RemoveCallback(tokens_[5]);
    sdk_ = nullptr;
}

void SDKManagerAd::LoadAd() {
    if (!sdk_) return;
    if (type == Type::Rewarded) {
        eng::Log::Message("Load Rewarded: " + name);
        sdk_->LoadRewardedAd(id);
    } else {
        eng::Log::Message("Load Interstitial: " + name);
        sdk_->LoadInterstitial(id);
    }
}

bool SDKManagerAd::IsReady() {
    if (!sdk_) return false;
    switch (type) {
        case Type::Rewarded: return sdk_->IsRewardedAdReady(id);
        case Type::Interstitial: return sdk_->IsInterstitialReady(id);
    }
    eng::Log::Error("Error trying to find ad type");
    return false;
}

void SDKManagerAd::Show(Callback hidden, Callback clicked, Callback receivedReward) {
    // The callbacks are replaced before readiness is checked, so even a Show that finds no ad
    // discards the previous ones. They stay stored until the next Show.
    OnHidden = std::move(hidden);
    OnClicked = std::move(clicked);
    OnReceivedReward = std::move(receivedReward);
    if (type == Type::Rewarded) {
        if (IsReady()) {
            sdk_->ShowRewardedAd(id);
            eng::Log::Message("ShowRewarded!");
        } else {
            eng::Log::Error("Rewarded is not ready");
        }
    } else if (type == Type::Interstitial) {
        if (IsReady()) {
            sdk_->ShowInterstitial(id);
            eng::Log::Message("ShowInterstitial!");
        } else {
            eng::Log::Error("Interstitial is not ready");
        }
    }
}

void SDKManagerAd::Loaded(const std::string&) {
    eng::Log::Message("Ad Loaded: " + name);
    // The next failure starts again at the 2 ms wait.
    retryAttempt = 0;
}

void SDKManagerAd::LoadFailed(const std::string&) {
    eng::Log::Error("Ad load failed: " + name);
    // Stops at the largest value, as signed overflow is undefined; the delay has stopped growing
    // long before.
    if (retryAttempt < INT32_MAX) ++retryAttempt;
    int delay = RetryDelayMs(retryAttempt);
    if (scheduler_) scheduler_(delay, [this] { LoadAd(); });
    else LoadAd();
}

void SDKManagerAd::Hidden(const std::string& adUnitId) {
    eng::Log::Message("Ad Hidden: " + name);
    if (OnHidden) OnHidden(adUnitId);
    LoadAd();
}

void SDKManagerAd::Clicked(const std::string& adUnitId) {
    eng::Log::Message("Ad clciked: " + name);
    if (OnClicked) OnClicked(adUnitId);
}

void SDKManagerAd::FailedToDisplay(const std::string&) {
    eng::Log::Message("Ad failed to display: " + name);
    LoadAd();
}

void SDKManagerAd::ReceivedReward(const std::string& adUnitId) {
    eng::Log::Message("Received Reward");
    if (OnReceivedReward) OnReceivedReward(adUnitId);
}

}  // namespace ba
