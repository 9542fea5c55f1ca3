#pragma once
// Building the services front from its settings, for the start-up scene and
// the headless runs. Keys, tokens and ad unit ids are settings: the defaults
// carry none, the environment may give them (BUFFARENA_AD_MEDIATION_KEY,
// BUFFARENA_ATTRIBUTION_TOKEN) and they are never logged.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "src/services/sdk_manager.h"

namespace ba {

struct AdUnitSettings {
    std::string name;
    std::string idAndroid;
    std::string idIOS;
    SDKManagerAd::Type type = SDKManagerAd::Type::Interstitial;
};

struct SDKManagerSettings {
    bool isDebug = false;
    std::string attributionTokenAndroid, attributionTokenIOS;
    std::string adMediationKey;
    std::string adMediationUserId = "morlo";
    std::vector<AdUnitSettings> ads;
    std::string bannerIdAndroid, bannerIdIOS;
    bool autoLoadBanner = false;
    bool testNotification = false;
    bool dailyNotification = true;
    eng::Color notificationColor = eng::Color::White();
    std::string titles[4], texts[4];  // days 1, 3, 5, 7

    // The game's configuration: the "Intertistial" interstitial unit the
    // match controller asks for, a rewarded unit and the reminder texts;
    // keys and tokens from the environment when set.
    static SDKManagerSettings Defaults();
};

// A new object carrying a configured SDKManager (configured before its
// creation step runs). Returns the front, or nullptr when one exists already
// (that one is kept, as a second front would destroy itself).
SDKManager* CreateSDKManager(const SDKManagerSettings& settings);

}  // namespace ba
