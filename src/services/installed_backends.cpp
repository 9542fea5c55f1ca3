#include "src/services/installed_backends.h"

#include "engine/core/engine.h"

namespace ba {
namespace {

// Silent stand-ins for services nobody installed: nothing is shown, sent or
// scheduled, and the ad SDK never reports ready.
class NullAds final : public eng::IAdMediation {
public:
    void SetSdkKey(std::string_view) override {}
    void SetUserId(std::string_view) override {}
    void InitializeSdk() override {}
    void LoadInterstitial(const std::string&) override {}
    // Answering false keeps callers that ask first from trying to show an ad that would never
    // report being closed.
    bool IsInterstitialReady(const std::string&) override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) override { return false; }
    void ShowRewardedAd(const std::string&) override {}
    void CreateBanner(const std::string&, eng::BannerPosition) override {}
    void SetBannerBackgroundColor(const std::string&, eng::Color) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
};
class NullDesign final : public eng::IDesignAnalytics {
public:
    void Initialize() override {}
    void DesignEvent(const std::string&, const eng::ServiceParameters&) override {}
};
class NullCustom final : public eng::ICustomAnalytics {
public:
    void Initialize() override {}
    void CustomEvent(const std::string&) override {}
    void CustomEvent(const std::string&, float) override {}
    void ProgressionEvent(eng::ProgressionStatus, const std::string&, const std::string&) override {}
};
class NullPublisher final : public eng::IPublisherAnalytics {
public:
    void GameStart() override {}
    void Event(const std::string&, const eng::ServiceParameters&) override {}
    void LevelStart(std::int32_t, std::int32_t) override {}
    void LevelComplete(std::int32_t, std::int32_t) override {}
    void LevelFail(std::int32_t, std::int32_t) override {}
    void LevelRestart(std::int32_t, std::int32_t) override {}
};
class NullSocial final : public eng::ISocialSdk {
public:
    bool IsInitialized() override { return false; }
    // Calls done at once, inside Initialize, so a caller waiting for it still continues.
    // IsInitialized stays false, which is how SDKManager::OnSocialInitialized tells that no social
    // SDK is running. An empty callback is accepted.
    void Initialize(std::function<void()> done, std::function<void(bool)>) override {
        if (done) done();
    }
    void ActivateApp() override {}
};
class NullAttribution final : public eng::IAttributionSdk {
public:
    void Start(const eng::AttributionConfig&) override {}
};
class NullNotifications final : public eng::INotifications {
public:
    void RegisterChannel(const eng::NotificationChannel&) override {}
    // Returns 1, 2, 3 and so on, so that callers storing the id get a distinct one for each
    // notification within this engine's run.
    std::int32_t SendNotification(const eng::Notification&, const std::string&) override { return ++next_; }
    void UpdateScheduledNotification(std::int32_t, const eng::Notification&, const std::string&) override {}

private:
    std::int32_t next_ = 0;
};
class NullReview final : public eng::IReview {
public:
    std::shared_ptr<eng::ReviewOperation> RequestReviewFlow() override { return Done(); }
    std::shared_ptr<eng::ReviewOperation> LaunchReviewFlow(const std::string&) override { return Done(); }

private:
    // Makes an operation that is already finished, so a routine polling done goes on without
    // waiting a frame. Each call gives a fresh object, so callers do not share state.
    static std::shared_ptr<eng::ReviewOperation> Done() {
        auto op = std::make_shared<eng::ReviewOperation>();
        op->done = true;
        return op;
    }
};
class NullHaptics final : public eng::IHaptics {
public:
    void Vibrate() override {}
};
class SystemClock final : public eng::IClock {
public:
    std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
};

struct Installed {
    NullAds ads;
    NullDesign design;
    NullCustom custom;
    NullPublisher publisher;
    NullSocial social;
    NullAttribution attribution;
    NullNotifications notifications;
    NullReview review;
    NullHaptics haptics;
    SystemClock clock;
    eng::ServiceBackends current;

    // Filling from an empty set makes every pointer valid before the first install.
    Installed() { Fill({}); }
    void Fill(const eng::ServiceBackends& b) {
        current.ads = b.ads ? b.ads : &ads;
        current.designAnalytics = b.designAnalytics ? b.designAnalytics : &design;
        current.customAnalytics = b.customAnalytics ? b.customAnalytics : &custom;
        current.publisher = b.publisher ? b.publisher : &publisher;
        current.social = b.social ? b.social : &social;
        current.attribution = b.attribution ? b.attribution : &attribution;
        current.notifications = b.notifications ? b.notifications : &notifications;
        current.review = b.review ? b.review : &review;
        current.haptics = b.haptics ? b.haptics : &haptics;
        current.clock = b.clock ? b.clock : &clock;
    }
};

// Each engine has its own installed backends (and stand-ins), so two matches
// side by side report to their own services.
Installed& State() { return eng::Engine::Current().Subsystem<Installed>(); }

}  // namespace

void InstallServiceBackends(const eng::ServiceBackends& backends) { State().Fill(backends); }

// The reference stays the same across installs while the pointers in it change; fetch a service
// again for each use instead of storing its pointer.
const eng::ServiceBackends& Services() { return State().current; }

}  // namespace ba
