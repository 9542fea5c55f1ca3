/*
 * MatchStats and RankName read LevelManager::INS afresh on each call and fall back when it is
 * null; the other two turn delays and due times into tweens and waits.
 */
#include "src/progression/screen_helpers.h"

#include "engine/core/engine.h"
#include "src/match/level_manager.h"
#include "src/profile/player_stats.h"

namespace ba {

PlayerStats* MatchStats() {
    LevelManager* level = LevelManager::INS.get();
    return level ? &level->Stats() : nullptr;
}

std::string RankName(std::int32_t rank) {
    const LevelManager* level = LevelManager::INS.get();
    return level ? level->RankProgress().RankName(rank) : RankDisplayName(rank);
}

void AfterDelay(eng::Object* target, float delay, eng::InplaceFunction<void()> start) {
    // Without a delay, start runs inside this call, before AfterDelay returns.
    if (delay <= 0) {
        if (start) start();
        return;
    }
    eng::Tweens::DelayedCall(target, delay, std::move(start));
}

eng::WaitSeconds WaitUntil(double due) {
    // Subtracted in double; just the remainder is narrowed to float.
    return eng::WaitSeconds{static_cast<float>(due - eng::Time::timeExact())};
}

}  // namespace ba
