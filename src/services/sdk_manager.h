#pragma once
// SDKManager: the one front between the game and the platform services (ad
// mediation, analytics, the publisher's service, social and attribution
// SDKs, notifications, review, vibration). One instance per run: it keeps
// its object across scene loads and any later copy destroys itself at
// creation. The match controller calls LevelStarted / LevelComplete /
// LevelFailed with the games played before the match and 0 tries, and
// ShowAd("Intertistial", ...) from NextLevel.
//
// The backends come from InstallServiceBackends (installed_backends.h);
// install them before the front is created.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/single_instance.h"
#include "engine/services/service_backends.h"
#include "src/services/sdk_manager_ad.h"

namespace ba {

class SDKManager : public eng::Component {
public:
    bool isDebug = false;
    static eng::SingleInstance<SDKManager> instance;
    std::string attributionTokenIOS;
    std::string attributionTokenAndroid;
    std::string adMediationKey;
    std::string adMediationUserId = "morlo";
    std::vector<std::unique_ptr<SDKManagerAd>> ads;
    std::string banner_ID_Android;
    std::string banner_ID_IOS;
    bool autoLoadBanner = false;
    bool testNotification = false;
    bool dailyNotification = true;
    eng::Color notificationColor = eng::Color::White();
    std::string notificationTitleDay1, notificationTextDay1;
    std::string notificationTitleDay3, notificationTextDay3;
    std::string notificationTitleDay5, notificationTextDay5;
    std::string notificationTitleDay7, notificationTextDay7;

    static constexpr const char* notifChannelId = "default_channel";
    static constexpr const char* kAnalyticsPrefix = "morlo_";
    static constexpr std::uint8_t kReminderDayMask = 0xAA;  // bits 1, 3, 5, 7
    static constexpr std::chrono::hours kRefreshMargin{12};

    // Adds an ad unit (before the ad-mediation SDK reports ready).
    SDKManagerAd& AddAd(std::string name, std::string idAndroid, SDKManagerAd::Type type);

    void InitializeAdMediation();
    void Initialize();
    void InitializeSocial();
    void OnSocialInitialized();
    void OnSocialHideGame(bool isGameShown);
    void InitializeAttribution();

    void ShowAd(std::string_view adName, SDKManagerAd::Callback Hidden = {}, SDKManagerAd::Callback Clicked = {},
                SDKManagerAd::Callback ReceiveReward = {});
    bool IsAdReady(std::string_view adName);
    void ShowBannerAd();
    void HideBannerAd();
    const std::string& GetBannerID() const { return banner_ID_Android; }

    void CustomEvent(const std::string& eventName, const eng::ServiceParameters& parameters = {});
    void LevelStarted(std::int32_t currentLevel, std::int32_t tries);
    void LevelComplete(std::int32_t currentLevel, std::int32_t tries);
    void LevelFailed(std::int32_t currentLevel, std::int32_t tries);
    void LevelRestarted(std::int32_t currentLevel, std::int32_t tries);
    void RequestStoreRating();
    void Vibrate();
    void DeleteAllPreferences();

    // The review routine (request, then launch, logging error codes).
    eng::Routine RequestReviewAndroid();
    // Schedules the four reminders, or moves them when the day-1 reminder is
    // less than 12 hours away or past (or its stored date does not parse).
    // True when the stored preferences were changed.
    bool ScheduleReminders();

    static void Reflect(eng::TypeBuilder<SDKManager>& t);

    // "yyyy-mm-dd HH:MM:SS" in local time, the stored form of fire times.
    static std::string FormatLocalTime(std::chrono::system_clock::time_point t);
    static bool ParseLocalTime(std::string_view text, std::chrono::system_clock::time_point& out);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Notification Reminder(int day) const;
    void OnAdMediationInitialized();
    void Schedule(int delayMs, std::function<void()> call);

    struct Pending {
        double due;
        std::function<void()> call;
    };
    std::vector<Pending> pending_;
    std::uint64_t initToken_ = 0;
    eng::IAdMediation* adsAtInit_ = nullptr;
    bool primary_ = false;
};

}  // namespace ba
