/*
 * Drives SDKManagerAd units by raising SDK events by hand or by ticking the simulated SDK, then
 * checks the callbacks, the recorded retry delays and the log counts. The scheduler passed in by
 * Init reloads on the spot, so a failed load leads to the next load request within the same Raise
 * call and no test has to wait. Events belong to an ad format, not to a single unit, so units of
 * one format react together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/sdk/simulated_ads.h"
#include "src/services/sdk_manager_ad.h"

namespace {

using ba::SDKManagerAd;

// Units over the simulated SDK, with a scheduler that records the delays
// and runs each reload at once.
class AdUnitTest : public ::testing::Test {
protected:
    AdUnitTest() : sdk_(log_) {
        log_.SetWriteToFile(false);
        eng::Log::SetEcho(eng::Log::Echo::None);
    }
    // The echo setting is shared by the whole process, so it is put back for the tests that run
    // afterwards.
    ~AdUnitTest() override { eng::Log::SetEcho(eng::Log::Echo::Errors); }
    void Init(SDKManagerAd& ad) {
        // The scheduler captures the fixture, so a unit must not outlive it; the tests keep their
        // units as locals.
        ad.Initialize(sdk_, [this](int ms, const std::function<void()>& call) {
            delays_.push_back(ms);
            call();
        });
    }
    // Declared before sdk_, which is constructed from it. Members are destroyed in reverse order,
    // so the log also outlives the SDK.
    ba::sdk::ServiceLog log_;
    ba::sdk::SimAdMediation sdk_;
    std::vector<int> delays_;
};

TEST(AdBackOff, DoublesFromTwoToSixtyFourMilliseconds) {
    // The delay is 2 to the power of the attempt, capped from attempt 6 on: attempt 3 gives 8,
    // attempt 6 gives 64, and attempts 7 and 8 stay at 64.
    const int expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 1; attempt <= 8; ++attempt)
        EXPECT_EQ(SDKManagerAd::RetryDelayMs(attempt), expected[attempt - 1]) << attempt;
}

TEST_F(AdUnitTest, BackOffGrowsWithFailuresAndResetsOnLoad) {
    SDKManagerAd ad("Intertistial", "i1", SDKManagerAd::Type::Interstitial);
    Init(ad);
    EXPECT_EQ(ad.id, "i1");
    for (int i = 0; i < 3; ++i) sdk_.interstitialEvents().loadFailed.Raise("i1");
    EXPECT_EQ(delays_, (std::vector<int>{2, 4, 8}));
    sdk_.interstitialEvents().loaded.Raise("i1");
    EXPECT_EQ(ad.retryAttempt, 0);
    sdk_.interstitialEvents().loadFailed.Raise("i1");
    EXPECT_EQ(delays_.back(), 2);
    EXPECT_EQ(log_.Count("ads", "load_interstitial"), 5u);  // the first load and four retries
}

TEST_F(AdUnitTest, ShowingAnUnreadyUnitStoresTheCallbacks) {
    SDKManagerAd ad("Intertistial", "i1", SDKManagerAd::Type::Interstitial);
    Init(ad);
    int hidden = 0;
    // The SDK has not ticked since Init, so no ad is loaded and nothing is shown, yet Show must
    // still keep the callback for the event raised below.
    ad.Show([&](const std::string&) { ++hidden; }, {}, {});
    EXPECT_TRUE(log_.Find("ads", "show_interstitial").empty());
    sdk_.interstitialEvents().hidden.Raise("i1");
    EXPECT_EQ(hidden, 1);
    // They stay until the next Show replaces them.
    sdk_.interstitialEvents().hidden.Raise("i1");
    EXPECT_EQ(hidden, 2);
    // Empty callbacks replace the stored ones too, and the next hidden event must cope with having
    // nothing to call.
    ad.Show({}, {}, {});
    sdk_.interstitialEvents().hidden.Raise("i1");
    EXPECT_EQ(hidden, 2);
}

TEST_F(AdUnitTest, EventsOfAFormatReachEveryUnitOfThatFormat) {
    SDKManagerAd a("A", "a", SDKManagerAd::Type::Interstitial), b("B", "b", SDKManagerAd::Type::Interstitial);
    Init(a);
    Init(b);
    int hiddenA = 0, hiddenB = 0;
    a.Show([&](const std::string&) { ++hiddenA; }, {}, {});
    b.Show([&](const std::string&) { ++hiddenB; }, {}, {});
    std::size_t loadsBefore = log_.Count("ads", "load_interstitial");
    // Only unit a's id is raised, but b's callback runs as well, and each unit asks for a new
    // load, which makes two.
    sdk_.interstitialEvents().hidden.Raise("a");
    EXPECT_EQ(hiddenA, 1);
    EXPECT_EQ(hiddenB, 1);
    EXPECT_EQ(log_.Count("ads", "load_interstitial") - loadsBefore, 2u);
}

TEST_F(AdUnitTest, RewardsReachRewardedUnitsOnly) {
    SDKManagerAd inter("I", "i", SDKManagerAd::Type::Interstitial), rewarded("R", "r", SDKManagerAd::Type::Rewarded);
    Init(inter);
    Init(rewarded);
    int interRewards = 0, rewards = 0;
    inter.Show({}, {}, [&](const std::string&) { ++interRewards; });
    rewarded.Show({}, {}, [&](const std::string&) { ++rewards; });
    sdk_.rewardedEvents().rewardReceived.Raise("r");
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(interRewards, 0);
    EXPECT_EQ(sdk_.interstitialEvents().rewardReceived.Count(), 0u);
}

TEST_F(AdUnitTest, RewardedAdThroughTheOverlay) {
    SDKManagerAd ad("R", "r", SDKManagerAd::Type::Rewarded);
    Init(ad);
    // One simulated second is enough to finish the load that Init asked for.
    sdk_.Tick(1.0);
    ASSERT_TRUE(ad.IsReady());
    int rewards = 0, hidden = 0, clicked = 0;
    ad.Show([&](const std::string&) { ++hidden; }, [&](const std::string&) { ++clicked; },
            [&](const std::string&) { ++rewards; });
    ASSERT_TRUE(sdk_.overlay().visible);
    EXPECT_TRUE(sdk_.overlay().rewarded);
    sdk_.Click();
    sdk_.Close();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(sdk_.overlay().visible);
}

TEST_F(AdUnitTest, DisplayFailureReloadsAtOnce) {
    SDKManagerAd ad("I", "i", SDKManagerAd::Type::Interstitial);
    Init(ad);
    sdk_.Tick(1.0);
    // The ad is loaded by now, so Show gets as far as the display, and that is what fails. The two
    // loads counted below are the one from Init and the one that follows the failure.
    sdk_.FailNextDisplays(1);
    ad.Show({}, {}, {});
    sdk_.Tick(1.0);
    EXPECT_EQ(log_.Count("ads", "display_failed"), 1u);
    EXPECT_EQ(log_.Count("ads", "load_interstitial"), 2u);
    EXPECT_FALSE(sdk_.overlay().visible);
}

}  // namespace
