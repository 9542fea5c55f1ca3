/*
 * Keeps the table of player policies and looks it up by enum value or by name. The other functions
 * read the one list that Policies() builds on its first call, so a new row there reaches them all.
 */
#include "platform/headless/player_policy.h"

namespace ba {

const std::vector<PolicyInfo>& Policies() {
    static const std::vector<PolicyInfo> kPolicies = {
        {PlayerPolicy::Bot, "bot", "drags the buff area over its units and taps the nuke when armed", true, true, true},
        {PlayerPolicy::Idle, "idle", "never touches the screen", false, false, false},
        {PlayerPolicy::BotNoNuke, "bot-no-nuke", "drags like the bot, never taps the nuke", true, false, true},
        {PlayerPolicy::NukeOnly, "nuke-only", "taps the nuke like the bot, never drags", false, true, true},
    };
    return kPolicies;
}

// The reference points into the static table and stays valid after the call. A value without a row
// falls back to the first one, the bot.
const PolicyInfo& Info(PlayerPolicy policy) {
    for (const PolicyInfo& p : Policies())
        if (p.policy == policy) return p;
    return Policies().front();
}

const char* PolicyName(PlayerPolicy policy) { return Info(policy).name; }

std::optional<PlayerPolicy> PolicyNamed(std::string_view name) {
    for (const PolicyInfo& p : Policies())
        if (name == p.name) return p.policy;
    return std::nullopt;
}

std::string PolicyNames(char separator) {
    std::string names;
    for (const PolicyInfo& p : Policies()) {
        if (!names.empty()) names += separator;
        names += p.name;
    }
    return names;
}

}  // namespace ba
