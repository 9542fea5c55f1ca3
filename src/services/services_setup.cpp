/*
 * Gathers the settings of the services front and builds the front from them. Defaults fills the
 * settings, taking the mediation key and the Android attribution token from the environment.
 * CreateSDKManager copies them onto an SDKManager whose object stays inactive until the last field
 * is set. A caller may change the settings between the two calls.
 */
#include "src/services/services_setup.h"

#include <cstdlib>

#include "engine/core/game_object.h"

namespace ba {
namespace {
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable becomes an empty text, as a std::string must not be built from a null
    // pointer.
    return v ? std::string(v) : std::string();
}
}  // namespace

SDKManagerSettings SDKManagerSettings::Defaults() {
    SDKManagerSettings s;
    s.adMediationKey = Env("BUFFARENA_AD_MEDIATION_KEY");
    s.attributionTokenAndroid = Env("BUFFARENA_ATTRIBUTION_TOKEN");
    s.ads.push_back({"Intertistial", "interstitial-android", "interstitial-ios", SDKManagerAd::Type::Interstitial});
    s.ads.push_back({"Rewarded", "rewarded-android", "rewarded-ios", SDKManagerAd::Type::Rewarded});
    s.bannerIdAndroid = "banner-android";
    s.bannerIdIOS = "banner-ios";
    s.notificationColor = eng::Color(1.0f, 0.55f, 0.1f, 1.0f);
    // Indexes 0 to 3 stand for days 1, 3, 5 and 7, the order in which CreateSDKManager copies
    // them.
    s.titles[0] = "Your arena awaits!";
    s.texts[0] = "Your units are ready for another match.";
    s.titles[1] = "Rank up today";
    s.texts[1] = "A few victories and the next badge is yours.";
    s.titles[2] = "The enemy is growing stronger";
    s.texts[2] = "Come back and defend your base.";
    s.titles[3] = "We miss you, commander";
    s.texts[3] = "A week without a match. Jump back in!";
    return s;
}

SDKManager* CreateSDKManager(const SDKManagerSettings& s) {
    if (SDKManager::instance && SDKManager::instance->IsAlive()) return nullptr;
    auto* go = eng::GameObject::Create("SDKManager");
    // Made inactive before the component is added, so that the creation step waits for the
    // activation below and finds the settings in place.
    go->SetActive(false);
    auto* f = go->AddComponent<SDKManager>();
    f->isDebug = s.isDebug;
    f->attributionTokenAndroid = s.attributionTokenAndroid;
    f->attributionTokenIOS = s.attributionTokenIOS;
    f->adMediationKey = s.adMediationKey;
    f->adMediationUserId = s.adMediationUserId;
    // AddAd takes only the Android id; the iOS id is set through the reference it returns.
    for (const AdUnitSettings& a : s.ads) f->AddAd(a.name, a.idAndroid, a.type).ID_IOS = a.idIOS;
    f->banner_ID_Android = s.bannerIdAndroid;
    f->banner_ID_IOS = s.bannerIdIOS;
    f->autoLoadBanner = s.autoLoadBanner;
    f->testNotification = s.testNotification;
    f->dailyNotification = s.dailyNotification;
    f->notificationColor = s.notificationColor;
    f->notificationTitleDay1 = s.titles[0];
    f->notificationTextDay1 = s.texts[0];
    f->notificationTitleDay3 = s.titles[1];
    f->notificationTextDay3 = s.texts[1];
    f->notificationTitleDay5 = s.titles[2];
    f->notificationTextDay5 = s.texts[2];
    f->notificationTitleDay7 = s.titles[3];
    f->notificationTextDay7 = s.texts[3];
    go->SetActive(true);
    return f;
}

}  // namespace ba
