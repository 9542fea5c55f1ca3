#pragma once
// How the player's side is played in headless matches. Every policy but idle
// is the bot player (bot_player.h) with some of its hands tied: it plays only
// through the real input path, as a person would.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ba {

enum class PlayerPolicy {
    Bot,        // drags the buff area over its units and taps the nuke when armed
    Idle,       // never touches the screen
    BotNoNuke,  // drags, never taps the nuke
    NukeOnly,   // taps the nuke when armed, never drags
};

struct PolicyInfo {
    PlayerPolicy policy;
    const char* name;     // as on the command line
    const char* summary;  // one line for --help
    bool drags;
    bool nukes;
    bool tapsScreens;  // presses the screens' buttons (start, restart)
};

// Every policy, in the order the command line lists them.
const std::vector<PolicyInfo>& Policies();
const PolicyInfo& Info(PlayerPolicy policy);
const char* PolicyName(PlayerPolicy policy);
std::optional<PlayerPolicy> PolicyNamed(std::string_view name);
// "bot|idle|bot-no-nuke|nuke-only"
std::string PolicyNames(char separator = '|');

}  // namespace ba
