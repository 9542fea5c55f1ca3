/*
 * Runs the game's outside services, from ads and analytics to reminders and store reviews, through
 * the backends that Services() returns. One instance claims the role in Awake, survives scene
 * loads and asks ad mediation to initialise; the callback from that starts the social and
 * attribution SDKs, prepares the ad units and may show the banner. Delayed calls, such as those
 * the ad units ask for, wait in a list that Update works through. Start registers the notification
 * channel before anything is sent on it, then schedules or refreshes the reminders, whose ids and
 * dates are kept in PlayerPrefs.
 */
#include "src/services/sdk_manager.h"

#include <cstdio>
#include <ctime>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/io/player_prefs.h"
#include "src/services/installed_backends.h"

namespace ba {

eng::SingleInstance<SDKManager> SDKManager::instance;

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<SDKManager> kSDKManagerType;

namespace {
constexpr int kTargetFrameRate = 90;

// Builds a preference key: day 3 with "ID_NOTIFICATION_DAY_" gives "ID_NOTIFICATION_DAY_3". The
// keys are stored on the device, so a changed prefix would no longer find the reminders saved
// earlier.
std::string DayKey(const char* prefix, int day) { return prefix + std::to_string(day); }
}  // namespace

// The quoted names are what scene data and lookups by name refer to, so renaming a C++ member does
// not require changing its string, but changing a string breaks data that uses it.
void SDKManager::Reflect(eng::TypeBuilder<SDKManager>& t) {
    t.Name("ba.SDKManager")
        .Static("instance", &SDKManager::instance)
        .Static("notifChannelId", &SDKManager::notifChannelId)
        .Static("kAnalyticsPrefix", &SDKManager::kAnalyticsPrefix)
        .Static("kReminderDayMask", &SDKManager::kReminderDayMask)
        .Static("kRefreshMargin", &SDKManager::kRefreshMargin)
        .Field("isDebug", &SDKManager::isDebug, eng::Marker::SceneData)
        // Keys, tokens and ids: settings from the scene's data, never logged.
        .Field("attributionTokenAndroid", &SDKManager::attributionTokenAndroid, eng::Marker::SceneData)
        .Field("attributionTokenIOS", &SDKManager::attributionTokenIOS, eng::Marker::SceneData)
        .Field("adMediationKey", &SDKManager::adMediationKey, eng::Marker::SceneData)
        .Field("adMediationUserId", &SDKManager::adMediationUserId, eng::Marker::SceneData)
        .Field("banner_ID_Android", &SDKManager::banner_ID_Android, eng::Marker::SceneData)
        .Field("autoLoadBanner", &SDKManager::autoLoadBanner, eng::Marker::SceneData)
        .Field("testNotification", &SDKManager::testNotification, eng::Marker::SceneData)
        .Field("dailyNotification", &SDKManager::dailyNotification, eng::Marker::SceneData)
        .Field("notificationColor", &SDKManager::notificationColor, eng::Marker::SceneData)
        .Field("notificationTitleDay1", &SDKManager::notificationTitleDay1, eng::Marker::SceneData)
        .Field("notificationTextDay1", &SDKManager::notificationTextDay1, eng::Marker::SceneData)
        .Field("notificationTitleDay3", &SDKManager::notificationTitleDay3, eng::Marker::SceneData)
        .Field("notificationTextDay3", &SDKManager::notificationTextDay3, eng::Marker::SceneData)
        .Field("notificationTitleDay5", &SDKManager::notificationTitleDay5, eng::Marker::SceneData)
        .Field("notificationTextDay5", &SDKManager::notificationTextDay5, eng::Marker::SceneData)
        .Field("notificationTitleDay7", &SDKManager::notificationTitleDay7, eng::Marker::SceneData)
        .Field("notificationTextDay7", &SDKManager::notificationTextDay7, eng::Marker::SceneData)
        .Method("RequestStoreRating", &SDKManager::RequestStoreRating)
        .Method("Vibrate", &SDKManager::Vibrate)
        .Method("DeleteAllPreferences", &SDKManager::DeleteAllPreferences);
}

// Units are held by unique_ptr, so the returned reference stays valid when the vector grows, until
// OnDestroy clears the list. Add units before ad mediation reports that it is initialised: the
// loop in OnAdMediationInitialized reaches just those already in the list.
SDKManagerAd& SDKManager::AddAd(std::string name, std::string idAndroid, SDKManagerAd::Type type) {
    ads.push_back(std::make_unique<SDKManagerAd>(std::move(name), std::move(idAndroid), type));
    return *ads.back();
}

// ---- lifecycle --------------------------------------------------------------

void SDKManager::Awake() {
    // A second manager fails the claim and returns before primary_ is set. Start and OnDestroy
    // test that flag, so the duplicate neither starts services nor releases the instance held by
    // the first.
    if (!instance.Claim(*this)) return;
    primary_ = true;
    // A starting capacity, not a limit; the list still grows if more calls are waiting.
    pending_.reserve(16);
    eng::Application::SetTargetFrameRate(kTargetFrameRate);
    eng::GameObject::DontDestroyOnLoad(&gameObject());
    Services().designAnalytics->Initialize();
    Services().customAnalytics->Initialize();
    InitializeAdMediation();
}

void SDKManager::Start() {
    if (!primary_) return;
    Services().publisher->GameStart();
    // Registered before any send, since the test notification and the reminders both name this
    // channel.
    Services().notifications->RegisterChannel({notifChannelId, "Reminders", "For reminders about the game", 3});
    if (testNotification) {
        eng::Notification n;
        n.title = "Test Notification!";
        n.text = "This is a test notification...";
        n.smallIcon = "icon_s";
        n.largeIcon = "icon_l";
        n.color = notificationColor;
        // Fires one minute after start, by the services' clock rather than the system clock
        // directly.
        n.fireTime = Services().clock->Now() + std::chrono::minutes(1);
        Services().notifications->SendNotification(n, notifChannelId);
    }
    // ScheduleReminders returns true when it has written ids or dates, so preferences are saved
    // just when there is something new to keep. With dailyNotification off it is not called at
    // all.
    if (dailyNotification && ScheduleReminders()) eng::PlayerPrefs::Save();
}

void SDKManager::Update() {
    if (pending_.empty()) return;
    // Read once, so the whole pass compares against the same moment. It is unscaled time, the same
    // clock Schedule uses, so waiting calls still come due while OnSocialHideGame holds the time
    // scale at 0.
    const double now = eng::Time::unscaledTimeExact();
    // Due calls may schedule new ones (a reload that fails again): run a pass
    // over what is due now, appending stays safe with index access.
    for (std::size_t i = 0; i < pending_.size();) {
        if (pending_[i].due > now) {
            ++i;
            continue;
        }
        // The call is moved out and its entry erased before it runs, because it may append to
        // pending_ and move the storage. The index stays put, since the next entry has slid into
        // its place. With due times 1, 5, 2 at time 3, the first runs, 5 is stepped over, and 2
        // runs from index 1.
        auto call = std::move(pending_[i].call);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        call();
    }
}

void SDKManager::OnDestroy() {
    if (!primary_) return;
    // The stored pointer is compared first and used just when it is still the installed backend.
    // If the backends were swapped in the meantime, the old object is not touched, and each unit
    // is told to forget it before being destroyed.
    if (Services().ads == adsAtInit_) {
        adsAtInit_->initialized().RemoveCallback(initToken_);
    } else {
        for (auto& ad : ads) ad->Forget();  // that SDK was uninstalled and may be gone
    }
    ads.clear();  // the units unsubscribe from the SDK's events
    instance.Release(*this);
}

// Queues a call for the first Update at or after the delay. Nothing runs from here directly, even
// with a delay of 0.
void SDKManager::Schedule(int delayMs, std::function<void()> call) {
    // Dividing by 1000.0 keeps the fraction: 2500 ms becomes 2.5 s, where integer division would
    // give 2.
    pending_.push_back({eng::Time::unscaledTimeExact() + delayMs / 1000.0, std::move(call)});
}

// ---- ad mediation, social, attribution ---------------------------------------

void SDKManager::InitializeAdMediation() {
    eng::IAdMediation& sdk = *Services().ads;
    // Remembered so OnDestroy can tell whether the callback was registered with the backend that
    // is still installed.
    adsAtInit_ = &sdk;
    // Subscribed before InitializeSdk, so a backend that reports back during that call is not
    // missed. The key and user id are likewise set before initialisation begins.
    initToken_ = sdk.initialized().AddCallback([this] { OnAdMediationInitialized(); });
    sdk.SetSdkKey(adMediationKey);
    sdk.SetUserId(adMediationUserId);
    sdk.InitializeSdk();
    eng::Log::Message("Ad mediation initialisation requested");
}

void SDKManager::OnAdMediationInitialized() {
    eng::Log::Message("Ad mediation initialised");
    Initialize();
    // Each unit receives Schedule as its means of waiting, so its delayed calls run from Update.
    // The lambda captures this, which holds because the manager owns the units and clears them in
    // OnDestroy.
    for (auto& ad : ads)
        ad->Initialize(*Services().ads, [this](int ms, std::function<void()> call) { Schedule(ms, std::move(call)); });
    // The banner is created and given an opaque black background before it is shown. In debug mode
    // it is still created, but ShowBannerAd does not show it.
    if (autoLoadBanner) {
        Services().ads->CreateBanner(banner_ID_Android, eng::BannerPosition::BottomCenter);
        Services().ads->SetBannerBackgroundColor(banner_ID_Android, eng::Color(0, 0, 0, 1));
        ShowBannerAd();
    }
}

void SDKManager::Initialize() {
    InitializeSocial();
    if (!attributionTokenIOS.empty() || !attributionTokenAndroid.empty()) InitializeAttribution();
}

void SDKManager::InitializeSocial() {
    eng::ISocialSdk& social = *Services().social;
    // If the SDK is already initialised, activation happens at once; otherwise it waits for
    // OnSocialInitialized.
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    eng::Log::Message("Initialising the social SDK");
    social.Initialize([this] { OnSocialInitialized(); }, [this](bool shown) { OnSocialHideGame(shown); });
}

void SDKManager::OnSocialInitialized() {
    eng::ISocialSdk& social = *Services().social;
    // The callback carries no result, so success is read from the SDK again. A failure is logged
    // and start-up goes on without it.
    if (social.IsInitialized()) {
        social.ActivateApp();
        eng::Log::Message("Social SDK initialised");
    } else {
        eng::Log::Message("Failed to initialise the social SDK");
    }
}

// Stops scaled game time while the social SDK covers the game (false gives 0) and sets it to
// normal speed when the game is shown again (true gives 1).
void SDKManager::OnSocialHideGame(bool isGameShown) { eng::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void SDKManager::InitializeAttribution() {
    eng::Log::Message("Initialising the attribution SDK");
    eng::AttributionConfig config;
    config.appToken = attributionTokenAndroid;
    config.production = true;
    config.allowSuppressLogLevel = true;
    config.logLevelInfo = true;
    config.sendInBackground = true;
    eng::GameObject::Create("Attribution");
    Services().attribution->Start(config);
    eng::Log::Message("Attribution SDK initialised");
}

// ---- ads ------------------------------------------------------------------

void SDKManager::ShowAd(std::string_view adName, SDKManagerAd::Callback Hidden, SDKManagerAd::Callback Clicked,
                        SDKManagerAd::Callback ReceiveReward) {
    // The first unit with the name wins. In debug mode the name is still looked up, so an unknown
    // one is logged, but a unit that is found is not shown and the three callbacks are dropped.
    for (auto& ad : ads) {
        if (ad->name != adName) continue;
        if (!isDebug) ad->Show(std::move(Hidden), std::move(Clicked), std::move(ReceiveReward));
        return;
    }
    eng::Log::Error("AD not found: " + std::string(adName));
}

// An unknown name is logged as an error and counts as not ready, so callers need no separate check
// that the unit exists.
bool SDKManager::IsAdReady(std::string_view adName) {
    for (auto& ad : ads)
        if (ad->name == adName) return ad->IsReady();
    eng::Log::Error("AD not found: " + std::string(adName));
    return false;
}

void SDKManager::ShowBannerAd() {
    if (!isDebug) Services().ads->ShowBanner(banner_ID_Android);
}

void SDKManager::HideBannerAd() { Services().ads->HideBanner(banner_ID_Android); }

// ---- analytics ---------------------------------------------------------------

void SDKManager::CustomEvent(const std::string& eventName, const eng::ServiceParameters& parameters) {
    eng::Log::Message(eventName);
    Services().customAnalytics->CustomEvent(eventName);
    Services().designAnalytics->DesignEvent(kAnalyticsPrefix + eventName, parameters);
    Services().publisher->Event(eventName, parameters);
}

// Custom analytics takes text and the publisher takes numbers: level 2 on try 1 is sent as "Level:
// 2" and "1" to the first, and as 2 and 1 to the second. LevelComplete and LevelFailed follow the
// same pattern, so a change of wording belongs in all three.
void SDKManager::LevelStarted(std::int32_t currentLevel, std::int32_t tries) {
    eng::Log::Message("LevelStarted Event!");
    Services().customAnalytics->ProgressionEvent(eng::ProgressionStatus::Started,
                                                 "Level: " + std::to_string(currentLevel), std::to_string(tries));
    Services().publisher->LevelStart(currentLevel, tries);
}

// The review request runs as a routine after both reports are sent, so this method returns without
// waiting for it.
void SDKManager::LevelComplete(std::int32_t currentLevel, std::int32_t tries) {
    eng::Log::Message("LevelComplete Event!");
    Services().customAnalytics->ProgressionEvent(eng::ProgressionStatus::Completed,
                                                 "Level: " + std::to_string(currentLevel), std::to_string(tries));
    Services().publisher->LevelComplete(currentLevel, tries);
    // Level 2 in the match controller's numbering: the victory in the third match.
    if (currentLevel == 2) StartRoutine(RequestReviewAndroid());
}

void SDKManager::LevelFailed(std::int32_t currentLevel, std::int32_t tries) {
    eng::Log::Message("LevelFailed Event!");
    Services().customAnalytics->ProgressionEvent(eng::ProgressionStatus::Failed,
                                                 "Level: " + std::to_string(currentLevel), std::to_string(tries));
    Services().publisher->LevelFail(currentLevel, tries);
}

// Unlike start, completion and failure, a restart goes to custom analytics as a custom event, with
// the level in its name and the tries as its value.
void SDKManager::LevelRestarted(std::int32_t currentLevel, std::int32_t tries) {
    eng::Log::Message("LevelRestarted Event!");
    Services().customAnalytics->CustomEvent("Level Restarted: " + std::to_string(currentLevel),
                                            static_cast<float>(tries));
    Services().publisher->LevelRestart(currentLevel, tries);
}

// ---- review, vibration, preferences --------------------------------------------

void SDKManager::RequestStoreRating() { StartRoutine(RequestReviewAndroid()); }

// Works in two steps, each polled once a frame: request the review information, then launch the
// review with it. The shared pointers live in the routine, so both operations stay alive across
// the frames it waits.
eng::Routine SDKManager::RequestReviewAndroid() {
    std::shared_ptr<eng::ReviewOperation> request = Services().review->RequestReviewFlow();
    while (!request->done) co_await eng::NextFrame{};
    // Without a successful request there is no review information to launch with, so the routine
    // logs the error and ends.
    if (request->error != eng::ReviewErrorCode::NoError) {
        eng::Log::Error(eng::ReviewErrorCodeName(request->error));
        co_return;
    }
    std::shared_ptr<eng::ReviewOperation> launch = Services().review->LaunchReviewFlow(request->reviewInfo);
    while (!launch->done) co_await eng::NextFrame{};
    if (launch->error != eng::ReviewErrorCode::NoError) eng::Log::Error(eng::ReviewErrorCodeName(launch->error));
}

void SDKManager::Vibrate() { Services().haptics->Vibrate(); }

// This clears the stored reminder ids and dates too, so the next ScheduleReminders takes its
// first-time branch.
void SDKManager::DeleteAllPreferences() { eng::PlayerPrefs::DeleteAll(); }

// ---- reminders ------------------------------------------------------------------

std::string SDKManager::FormatLocalTime(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    // The format has to match the one ParseLocalTime reads, since dates written here are read back
    // there on a later start. The text has whole seconds and 19 characters, well within the
    // buffer.
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Reads the form FormatLocalTime writes, as local time. On failure it returns false and leaves out
// unchanged.
bool SDKManager::ParseLocalTime(std::string_view text, std::chrono::system_clock::time_point& out) {
    std::tm tm{};
    int n = 0;
    std::string s(text);
    // %n stores how many characters were read and does not count towards the result of 6.
    // Comparing it with the length rejects trailing text: "2024-01-05 10:00:00x" has 20 characters
    // but n is 19.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &n) != 6 ||
        static_cast<std::size_t>(n) != s.size())
        return false;
    // Checked here because mktime would accept such values and carry them over, turning month 13
    // into January of the next year. Second 60 is allowed for a leap second.
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 60)
        return false;
    // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2. This must
    // come after the range check, which uses calendar months 1 to 12.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    std::time_t tt = std::mktime(&tm);
    if (tt == static_cast<std::time_t>(-1)) return false;
    out = std::chrono::system_clock::from_time_t(tt);
    return true;
}

// Expects day to be 1, 3, 5 or 7. Halving it picks the row: 1 gives 0, 3 gives 1, 5 gives 2 and 7
// gives 3. An even day would borrow another day's texts, and 8 would run past the table, so a new
// day in kReminderDayMask needs its own texts and a matching index.
eng::Notification SDKManager::Reminder(int day) const {
    eng::Notification n;
    const std::string* texts[][2] = {{&notificationTitleDay1, &notificationTextDay1},
                                     {&notificationTitleDay3, &notificationTextDay3},
                                     {&notificationTitleDay5, &notificationTextDay5},
                                     {&notificationTitleDay7, &notificationTextDay7}};
    n.title = *texts[day / 2][0];
    n.text = *texts[day / 2][1];
    n.smallIcon = "icon_s";
    n.largeIcon = "icon_l";
    n.color = notificationColor;
    // Calendar days in local time, read afresh for each reminder.
    std::time_t now = std::chrono::system_clock::to_time_t(Services().clock->Now());
    std::tm tm{};
    localtime_r(&now, &tm);
    // mktime carries an overflowing day into the next month: 30 January plus 3 is day 33, which
    // becomes 2 February. Adding calendar days and resetting tm_isdst keeps the same time of day
    // across a daylight saving change, which adding multiples of 24 hours would not.
    tm.tm_mday += day;
    tm.tm_isdst = -1;
    n.fireTime = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    return n;
}

// Returns true when it has written to preferences, which tells Start to save them. The first run
// sends new notifications; later runs move the existing ones forward.
bool SDKManager::ScheduleReminders() {
    eng::INotifications& api = *Services().notifications;
    // The id for day 1 marks that the set was scheduled before, so day 1 has to stay in
    // kReminderDayMask; without it, each start would take this branch and send the set again.
    if (!eng::PlayerPrefs::HasKey(DayKey("ID_NOTIFICATION_DAY_", 1))) {
        for (int day = 1; day <= 7; ++day) {
            // Bit number day selects the day: a mask of 0b1010 has bits 1 and 3 set and would give
            // reminders on days 1 and 3.
            if (!(kReminderDayMask & (1u << day))) continue;
            eng::Notification n = Reminder(day);
            // The returned id is kept so that a later start can update this notification instead
            // of adding another.
            eng::PlayerPrefs::SetInt(DayKey("ID_NOTIFICATION_DAY_", day), api.SendNotification(n, notifChannelId));
            eng::PlayerPrefs::SetString(DayKey("DATE_NOTIFICATION_DAY_", day), FormatLocalTime(n.fireTime));
        }
        return true;
    }
    // The day 1 reminder comes first and stands for the whole set. If it is still at least
    // kRefreshMargin away, nothing changes and false is returned. If it is nearer, already past or
    // unreadable, the set is rescheduled to count from today.
    std::chrono::system_clock::time_point first;
    std::string stored = eng::PlayerPrefs::GetString(DayKey("DATE_NOTIFICATION_DAY_", 1));
    if (!ParseLocalTime(stored, first)) {
        eng::Log::Warning("Stored reminder date cannot be read; rescheduling the reminders");
    } else if (first >= Services().clock->Now() + kRefreshMargin) {
        return false;
    }
    for (int day = 1; day <= 7; ++day) {
        if (!(kReminderDayMask & (1u << day))) continue;
        eng::Notification n = Reminder(day);
        // Reuses the stored id, so the notification is replaced under the same id and the
        // preference holding it needs no rewrite; just the date below changes.
        api.UpdateScheduledNotification(eng::PlayerPrefs::GetInt(DayKey("ID_NOTIFICATION_DAY_", day)), n,
                                        notifChannelId);
        eng::PlayerPrefs::SetString(DayKey("DATE_NOTIFICATION_DAY_", day), FormatLocalTime(n.fireTime));
    }
    return true;
}

}  // namespace ba
