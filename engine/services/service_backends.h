#pragma once
// The outside services a game talks to, as interfaces: ad mediation, the two
// analytics SDKs, the publisher's analytics service, the social and
// attribution SDKs, local notifications, in-app review, haptics and the wall
// clock. platform/sdk serves them with simulated backends; a real SDK can take
// a backend's place without the game changing. Interfaces only: which set is
// in use is the game's business.
//
// Every event a backend raises must be raised on the main thread (the
// simulated ones deliver from a frame hook).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace eng {

// A value of an analytics event's parameters.
using ServiceValue = std::variant<bool, std::int64_t, double, std::string>;
using ServiceParameters = std::vector<std::pair<std::string, ServiceValue>>;

// ---- ad mediation -------------------------------------------------------

// Events of one ad format; the argument is the ad unit id.
struct AdFormatEvents {
    Event<const std::string&> loaded;
    Event<const std::string&> loadFailed;
    Event<const std::string&> clicked;
    Event<const std::string&> hidden;
    Event<const std::string&> displayFailed;
    Event<const std::string&> rewardReceived;  // rewarded format only
};

enum class BannerPosition { BottomCenter, TopCenter };

class IAdMediation {
public:
    virtual ~IAdMediation() = default;
    virtual void SetSdkKey(std::string_view key) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    // Starts initialisation; initialized() is raised when it is done.
    virtual void InitializeSdk() = 0;
    Event<>& initialized() { return initialized_; }

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    AdFormatEvents& interstitialEvents() { return interstitial_; }
    AdFormatEvents& rewardedEvents() { return rewarded_; }

protected:
    Event<> initialized_;
    AdFormatEvents interstitial_;
    AdFormatEvents rewarded_;
};

// ---- analytics ----------------------------------------------------------

// Design events ("morlo_" + name) with custom fields.
class IDesignAnalytics {
public:
    virtual ~IDesignAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void DesignEvent(const std::string& name, const ServiceParameters& fields) = 0;
};

enum class ProgressionStatus { Started, Completed, Failed };
// "started", "completed", "failed". Inline: this folder has headers only.
inline const char* ProgressionStatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Started: return "started";
        case ProgressionStatus::Completed: return "completed";
        case ProgressionStatus::Failed: return "failed";
    }
    return "unknown";
}

// Custom and progression events.
class ICustomAnalytics {
public:
    virtual ~ICustomAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void CustomEvent(const std::string& name) = 0;
    virtual void CustomEvent(const std::string& name, float value) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& environment,
                                  const std::string& stage) = 0;
};

// The publisher's analytics service.
class IPublisherAnalytics {
public:
    virtual ~IPublisherAnalytics() = default;
    virtual void GameStart() = 0;
    virtual void Event(const std::string& name, const ServiceParameters& parameters) = 0;
    virtual void LevelStart(std::int32_t level, std::int32_t attempt) = 0;
    virtual void LevelComplete(std::int32_t level, std::int32_t attempt) = 0;
    virtual void LevelFail(std::int32_t level, std::int32_t attempt) = 0;
    virtual void LevelRestart(std::int32_t level, std::int32_t attempt) = 0;
};

// ---- social and attribution ----------------------------------------------

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() = 0;
    // onInitialized: when the start finished (successfully or not);
    // onHideGame(isGameShown): the SDK covers the game (false) or uncovers it.
    virtual void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
};

struct AttributionConfig {
    std::string appToken;
    bool production = true;
    bool allowSuppressLogLevel = true;
    bool logLevelInfo = true;
    bool sendInBackground = true;
};

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void Start(const AttributionConfig& config) = 0;
};

// ---- notifications --------------------------------------------------------

struct NotificationChannel {
    std::string id, name, description;
    int importance = 3;  // None 0, Low 2, Default 3, High 4
};

struct Notification {
    std::string title, text, smallIcon, largeIcon;
    Color color;
    std::chrono::system_clock::time_point fireTime;
};

class INotifications {
public:
    virtual ~INotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules a notification and returns its id.
    virtual std::int32_t SendNotification(const Notification& n, const std::string& channelId) = 0;
    virtual void UpdateScheduledNotification(std::int32_t id, const Notification& n, const std::string& channelId) = 0;
};

// ---- review and haptics ----------------------------------------------------

enum class ReviewErrorCode { NoError = 0, PlayStoreNotFound, NetworkError, InternalError, InvalidRequest };
inline const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::NetworkError: return "NetworkError";
        case ReviewErrorCode::InternalError: return "InternalError";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    }
    return "Unknown";
}

// An asynchronous step of the review flow; poll done.
struct ReviewOperation {
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::string reviewInfo;  // set by a successful request, passed to the launch
};

class IReview {
public:
    virtual ~IReview() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::string& reviewInfo) = 0;
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Vibrate() = 0;
};

// The wall clock (reminder times); tests move it.
class IClock {
public:
    virtual ~IClock() = default;
    virtual std::chrono::system_clock::time_point Now() = 0;
};

// ---- a whole set ----------------------------------------------------------------

// One backend of each kind, non-owning: whoever hands the set out keeps the
// backends alive while it is in use. An empty entry means "none".
struct ServiceBackends {
    IAdMediation* ads = nullptr;
    IDesignAnalytics* designAnalytics = nullptr;
    ICustomAnalytics* customAnalytics = nullptr;
    IPublisherAnalytics* publisher = nullptr;
    ISocialSdk* social = nullptr;
    IAttributionSdk* attribution = nullptr;
    INotifications* notifications = nullptr;
    IReview* review = nullptr;
    IHaptics* haptics = nullptr;
    IClock* clock = nullptr;
};

// Sends a session's service calls on beyond the backends it was given (to a
// real collector or the desktop's notification service, say): Wrap returns
// the same set with some entries replaced by its own, which pass every call
// on to the entry they replaced. The uplink must outlive the set it
// returned. Tick runs once a frame on the engine's thread and must not block.
class IServiceUplink {
public:
    virtual ~IServiceUplink() = default;
    virtual ServiceBackends Wrap(ServiceBackends inner) = 0;
    virtual void Tick() {}
};

}  // namespace eng
