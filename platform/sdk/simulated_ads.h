#pragma once
// A simulated ad-mediation SDK. Initialisation and every load finish after a
// configurable delay; loads and displays can be told to fail. A shown
// interstitial or rewarded ad is a full-screen overlay (overlay()) that a
// renderer draws with a close control; it closes through Close() or, when
// autoCloseSeconds > 0 (headless runs), by itself. Events are raised from
// Tick, which the frame loop calls on the main thread. overlayChanged is
// raised the moment the overlay shows (true) and closes (false): as an ad
// activity covers a phone's game, the bundle covers the engine meanwhile.
#include <deque>
#include <map>
#include <string>

#include "engine/core/event.h"
#include "engine/services/service_backends.h"
#include "platform/sdk/service_log.h"

namespace ba::sdk {

struct AdOverlay {
    bool visible = false;
    bool rewarded = false;
    std::string adUnitId;
    double shownAt = 0;
};

class SimAdMediation final : public eng::IAdMediation {
public:
    struct Config {
        double initDelaySeconds = 0.1;
        double loadDelaySeconds = 0.5;
        double autoCloseSeconds = 0;  // 0: stays until Close()
        bool rewardOnClose = true;    // a rewarded ad watched to the end grants its reward
        // Headless runs: nobody taps the close control, so ads close by themselves.
        static Config Headless() {
            Config c;
            c.autoCloseSeconds = 3.0;
            return c;
        }
    };
    explicit SimAdMediation(ServiceLog& log) : log_(log) {}
    SimAdMediation(ServiceLog& log, const Config& config) : log_(log), config_(config) {}

    Config& config() { return config_; }
    // The next n loads fail (after the load delay).
    void FailNextLoads(int n) { failLoads_ = n; }
    // The next n shows fail to display.
    void FailNextDisplays(int n) { failDisplays_ = n; }

    const AdOverlay& overlay() const { return overlay_; }
    eng::Event<bool> overlayChanged;
    bool bannerVisible() const { return bannerVisible_; }
    // The close control of the overlay.
    void Close();
    // A tap on the ad.
    void Click();
    // Delivers what is due at time now (seconds of real time, which runs on
    // while the ad covers the game).
    void Tick(double now);

    void SetSdkKey(std::string_view key) override { key_ = key; }
    void SetUserId(std::string_view userId) override { userId_ = userId; }
    void InitializeSdk() override;
    void LoadInterstitial(const std::string& adUnitId) override { Load(adUnitId, false); }
    bool IsInterstitialReady(const std::string& adUnitId) override { return IsReady(adUnitId, false); }
    void ShowInterstitial(const std::string& adUnitId) override { Show(adUnitId, false); }
    void LoadRewardedAd(const std::string& adUnitId) override { Load(adUnitId, true); }
    bool IsRewardedAdReady(const std::string& adUnitId) override { return IsReady(adUnitId, true); }
    void ShowRewardedAd(const std::string& adUnitId) override { Show(adUnitId, true); }
    void CreateBanner(const std::string& adUnitId, eng::BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string&, eng::Color) override {}
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

private:
    enum class State { Idle, Loading, Ready, Showing };
    struct Unit {
        State state = State::Idle;
        double due = 0;
        bool willFail = false;
    };
    struct PendingEvent {
        bool rewarded;
        int kind;  // 0 loaded, 1 load failed, 2 display failed, 3 hidden
        std::string adUnitId;
    };
    void Load(const std::string& id, bool rewarded);
    bool IsReady(const std::string& id, bool rewarded);
    void Show(const std::string& id, bool rewarded);
    void CloseOverlay(bool watchedToEnd);
    eng::AdFormatEvents& Events(bool rewarded) { return rewarded ? rewarded_ : interstitial_; }
    Unit& UnitOf(const std::string& id, bool rewarded) { return (rewarded ? rewardedUnits_ : interstitialUnits_)[id]; }

    ServiceLog& log_;
    Config config_;
    std::string key_, userId_;
    double now_ = 0;
    double initDue_ = -1;
    int failLoads_ = 0, failDisplays_ = 0;
    std::map<std::string, Unit> interstitialUnits_, rewardedUnits_;
    std::deque<PendingEvent> events_;
    AdOverlay overlay_;
    bool bannerVisible_ = false;
};

}  // namespace ba::sdk
