#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "platform/sdk/backend_bundle.h"

namespace {

// While the simulated network shows a full-screen ad, the engine the bundle
// is attached to is covered, as a phone's ad activity covers the game; the
// network's own timers (here its auto-close) run on real time meanwhile.
TEST(BackendBundleTest, AFullScreenAdOfEitherFormatCoversTheEngineUntilItCloses) {
    const auto dir = std::filesystem::temp_directory_path() / ("ba-bundle-" + std::to_string(::getpid()));
    for (const bool rewarded : {false, true}) {
        eng::Engine engine{eng::EngineConfig{.fixedDeltaTime = 0.1f}};
        eng::DataFolder::Set(dir);
        ba::sdk::SimAdMediation::Config config;
        config.autoCloseSeconds = 2.0;
        ba::sdk::BackendBundle bundle(config);
        bundle.log.SetWriteToFile(false);
        bundle.Attach(engine);
        bundle.ads.InitializeSdk();
        rewarded ? bundle.ads.LoadRewardedAd("unit") : bundle.ads.LoadInterstitial("unit");
        engine.RunFor(1.0f);
        rewarded ? bundle.ads.ShowRewardedAd("unit") : bundle.ads.ShowInterstitial("unit");
        ASSERT_TRUE(bundle.ads.overlay().visible) << "rewarded " << rewarded;
        EXPECT_TRUE(eng::Application::isCovered());
        const double shownAt = eng::Time::unscaledTimeExact();
        for (int i = 0; i < 15; ++i) engine.Step();
        EXPECT_TRUE(bundle.ads.overlay().visible);
        EXPECT_EQ(eng::Time::unscaledTimeExact(), shownAt);
        for (int i = 0; i < 10; ++i) engine.Step();  // 2 s of real time: it closes by itself
        EXPECT_FALSE(bundle.ads.overlay().visible);
        EXPECT_FALSE(eng::Application::isCovered());
        engine.Step();
        EXPECT_GT(eng::Time::unscaledTimeExact(), shownAt);
    }
    std::filesystem::remove_all(dir);
}

// An engine left covered would stand still for good once its bundle goes.
TEST(BackendBundleTest, DetachingUncoversTheEngine) {
    eng::Engine engine;
    ba::sdk::BackendBundle bundle;
    bundle.log.SetWriteToFile(false);
    bundle.Attach(engine);
    bundle.ads.InitializeSdk();
    bundle.ads.LoadInterstitial("unit");
    engine.RunFor(1.0f);
    bundle.ads.ShowInterstitial("unit");
    ASSERT_TRUE(eng::Application::isCovered());
    bundle.Detach();
    EXPECT_FALSE(eng::Application::isCovered());
}

}  // namespace
