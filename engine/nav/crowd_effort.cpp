#include "engine/nav/crowd_effort.h"

#include <algorithm>
#include <iterator>

namespace eng {
namespace {

struct Tier {
    int fromAgents;  // a crowd of at least this many agents uses the tier
    int maxQuality;
    float queryRangeRadii;
    bool visibilityShortcut;
};
// Measured with bench_world's BM_CrowdUpdate (same area per agent at every
// size) and bench_match's BM_MatchFrameUnits.
constexpr Tier kTiers[] = {
    {0, 3, 12.0f, true},
    {150, 2, 8.0f, true},
    {400, 1, 4.0f, false},
    {800, 0, 3.0f, false},
};
constexpr int kTierCount = static_cast<int>(std::size(kTiers));
// A crowd goes back to a tier with more effort only once it is this much
// below the tier's threshold.
constexpr float kBackMargin = 0.9f;

}  // namespace

int CrowdTierFor(int agents, int currentTier) {
    int tier = 0;
    while (tier + 1 < kTierCount && agents >= kTiers[tier + 1].fromAgents) ++tier;
    if (tier >= currentTier) return tier;
    // Fewer agents: step back only past the margin.
    while (currentTier > tier &&
           static_cast<float>(agents) < kBackMargin * static_cast<float>(kTiers[currentTier].fromAgents))
        --currentTier;
    return currentTier;
}

CrowdEffort CrowdEffortOf(int tier, int configuredQuality) {
    const Tier& t = kTiers[std::clamp(tier, 0, kTierCount - 1)];
    return {std::clamp(std::min(configuredQuality, t.maxQuality), 0, 3), t.queryRangeRadii, t.visibilityShortcut};
}

}  // namespace eng
