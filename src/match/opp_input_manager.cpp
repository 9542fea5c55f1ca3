/*
 * Plays the opponent's side of a match. StartMatch splits the arena into four quadrants, sets the
 * difficulty and lets Update run until OnGameOver stops it. Update fires the nuke when due,
 * recounts both teams per quadrant at intervals, lets CheckStrategy choose a quadrant from those
 * counts, and moves the buff area every frame. The quadrant index is shared by Corners,
 * areaBounds, both unit lists and currentIndex, so their order must stay the same.
 */
#include "src/match/opp_input_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "src/match/buff_area.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<OppInputManager> kOppInputManagerType;

const std::array<eng::Vec3, OppInputManager::MAXCORNERS> OppInputManager::Corners = {
    eng::Vec3{-1, 1, 1}, eng::Vec3{1, 1, 1}, eng::Vec3{1, 1, -1}, eng::Vec3{-1, 1, -1}};

// With five entries, rank 7 reads entry 4 and rank -1 reads entry 0, each with an error in the
// log.
float OppInputManager::AIDifficulty::operator[](int rank) const {
    const int n = static_cast<int>(curveValue.size());
    if (rank >= 0 && rank < n) return curveValue[static_cast<std::size_t>(rank)];
    // A table too short for the rank is a configuration fault: say so and carry on with the nearest entry.
    eng::Log::Error("OppInputManager: no curveValue for opponent rank " + std::to_string(rank) + " (" +
                    std::to_string(n) + " entries)");
    // Must come before the fallback below, where an empty table would give index -1.
    if (n == 0) return 0.0f;
    return curveValue[static_cast<std::size_t>(rank < 0 ? 0 : n - 1)];
}

void OppInputManager::Reflect(eng::TypeBuilder<OppInputManager>& t) {
    t.Name("ba.OppInputManager")
        .Static("MAXCORNERS", &OppInputManager::MAXCORNERS)
        .Static("Corners", &OppInputManager::Corners)
        .Field("thinkInterval", &OppInputManager::thinkInterval, eng::Marker::SceneData, eng::FieldRange::Above(0))
        .Field("nukeTime", &OppInputManager::nukeTime, eng::Marker::SceneData, eng::FieldRange::Above(0))
        .Field("diffCurve", &OppInputManager::diffCurve, eng::Marker::SceneData)
        .Field("aiDifficulty", &OppInputManager::aiDifficulty, eng::Marker::SceneData)
        .Field("canThink", &OppInputManager::canThink)
        .Field("difficultyValue", &OppInputManager::difficultyValue)
        .Field("currentIndex", &OppInputManager::currentIndex);
}

int OppInputManager::MarginFor(float d) { return d <= 0.33f ? 1 : (d <= 0.66f ? 2 : 3); }
float OppInputManager::StratChangeTimeFor(float d) { return d <= 0.33f ? 0.5f : (d <= 0.66f ? 0.3f : 0.1f); }

void OppInputManager::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    if (aiSpawner) aiChars = aiSpawner->GetCharacterArray();
    if (playerSpawner) playerChars = playerSpawner->GetCharacterArray();
    // Each list gets room for its whole team, since all units may gather in one quadrant; counting
    // during play then needs no reallocation.
    for (int k = 0; k < MAXCORNERS; ++k) {
        playerQuantityInArea[static_cast<std::size_t>(k)].clear();
        playerQuantityInArea[static_cast<std::size_t>(k)].reserve(playerChars.size());
        aiQuantityInArea[static_cast<std::size_t>(k)].clear();
        aiQuantityInArea[static_cast<std::size_t>(k)].reserve(aiChars.size());
    }
    if (aiArea) aiArea->SetIsAI(true);
    if (LevelManager* lm = LevelManager::INS.get()) {
        lm->OnGameOver.Add(this, &OppInputManager::OnGameOver);
        subscribed_ = true;
    }
}

void OppInputManager::OnDestroy() {
    if (!subscribed_) return;
    if (LevelManager* lm = LevelManager::INS.get()) lm->OnGameOver.Remove(this, &OppInputManager::OnGameOver);
}

// Sums the lists of the last count, so units outside the quadrants are left out and units that
// died since are still included.
int OppInputManager::TotalAICharacters() const {
    int n = 0;
    for (const auto& l : aiQuantityInArea) n += static_cast<int>(l.size());
    return n;
}

int OppInputManager::TotalPlayerCharacters() const {
    int n = 0;
    for (const auto& l : playerQuantityInArea) n += static_cast<int>(l.size());
    return n;
}

// Needs LevelManager's opponent and player stats to be set already, as both ranks are read here
// once for the match.
void OppInputManager::StartMatch() {
    LevelManager* lm = LevelManager::INS.get();
    const eng::Bounds A = lm ? lm->GetArenaBounds() : eng::Bounds{};
    const eng::Vec3 c = A.center, e = A.extents;
    for (int i = 0; i < MAXCORNERS; ++i) {
        const eng::Vec3 k = Corners[static_cast<std::size_t>(i)];
        // The extents are half the arena's size, so they serve as the full size of a quadrant. For
        // an arena centred on 0 with extents 10 in x and 20 in z, quadrant 1 is centred on x 5, z
        // 10 and spans 0 to 10 and 0 to 20.
        areaBounds[static_cast<std::size_t>(i)] =
            eng::Bounds::FromCenterSize({c.x + k.x * e.x / 2, c.y - 1, c.z + k.z * e.z / 2}, e);
    }
    canThink = true;
    if (aiArea) targetPos = aiArea->MyTransform().position();
    // The table entry for the opponent's rank is the input to the curve, not the difficulty
    // itself.
    difficultyValue = diffCurve.Evaluate(aiDifficulty[lm ? lm->Opponent().rank : 0]);
    stratChangeTime = StratChangeTimeFor(difficultyValue);
    nukeTimer = eng::Time::time() + nukeTime;
    // No nuke for the opponent while the player is at rank 0, or without a LevelManager.
    enableNuke = lm && lm->Stats().CurrentRank() != 0;
}

// Halts all of Update: the nuke timer, the counting and the steering.
void OppInputManager::OnGameOver(int) { canThink = false; }

void OppInputManager::Update() {
    if (!canThink) return;
    const float now = eng::Time::time();
    if (enableNuke && now >= nukeTimer) {
        if (nukeLauncher) nukeLauncher->DeployNuke();
        nukeTimer = eng::Time::time() + nukeTime;
    }
    // Counting comes before CheckStrategy so that the first plan of a match sees filled lists.
    // thinkTime starts at 0, so the first frame counts at once.
    if (now >= thinkTime) {
        CheckAlliedCharactersPerArea();
        CheckEnemyCharactersPerArea();
        thinkTime = eng::Time::time() + thinkInterval;
    }
    if (eng::Time::time() >= stratChangeTimer) CheckStrategy();
    MoveBuffArea();
}

// The lists hold plain pointers until the next count, up to a think interval later, so their
// readers test IsDead again.
void OppInputManager::Count(const std::vector<eng::Ref<Character>>& pool,
                            const std::array<eng::Bounds, MAXCORNERS>& quads,
                            std::array<std::vector<Character*>, MAXCORNERS>& lists) {
    for (auto& l : lists) l.clear();
    for (const auto& ref : pool) {
        Character* unit = ref.get();
        if (!unit || unit->IsDead()) continue;
        const eng::Vec3 p = unit->MyTransform().position();
        for (int k = 0; k < MAXCORNERS; ++k)
            if (quads[static_cast<std::size_t>(k)].Contains(p)) lists[static_cast<std::size_t>(k)].push_back(unit);
    }
}

void OppInputManager::CheckAlliedCharactersPerArea() { Count(aiChars, areaBounds, aiQuantityInArea); }
void OppInputManager::CheckEnemyCharactersPerArea() { Count(playerChars, areaBounds, playerQuantityInArea); }

// At difficulty 0.5 the margin is 2: 6 player units against 3 is a lead of 3 and means Defensive,
// 5 against 3 stays Aggressive. Defensive goes to the quadrant with the most player units,
// Aggressive to the one with the most AI units; a tie keeps the lower index.
void OppInputManager::CheckStrategy() {
    const int m = MarginFor(difficultyValue);
    const int d = TotalPlayerCharacters() - TotalAICharacters();
    currentStrat = d > m ? Strat::Defensive : Strat::Aggressive;
    const auto& lists = currentStrat == Strat::Defensive ? playerQuantityInArea : aiQuantityInArea;
    int pick = -1;
    std::size_t best = 0;
    for (int k = 0; k < MAXCORNERS; ++k) {
        const std::size_t n = lists[static_cast<std::size_t>(k)].size();
        if (n > 0 && n > best) {
            best = n;
            pick = k;
        }
    }
    // With nobody to go to, the quadrant stays and the timer is not moved on, so the check repeats
    // next frame.
    if (pick < 0) return;
    currentIndex = pick;
    stratChangeTimer = eng::Time::time() + stratChangeTime;
}

// Returns the position of the living AI unit in the chosen quadrant nearest to baseCenter, or the
// quadrant's centre if there is none.
eng::Vec3 OppInputManager::GetBoundsCenter(eng::Vec3 baseCenter) const {
    const Character* best = nullptr;
    float bestDistance = 99999.0f;
    for (Character* unit : aiQuantityInArea[static_cast<std::size_t>(currentIndex)]) {
        if (unit->IsDead()) continue;
        const float d = eng::Vec3::Distance(unit->MyTransform().position(), baseCenter);
        if (d < bestDistance) {
            bestDistance = d;
            best = unit;
        }
    }
    return best ? best->MyTransform().position() : areaBounds[static_cast<std::size_t>(currentIndex)].center;
}

void OppInputManager::MoveBuffArea() {
    if (!aiArea) return;
    // Defending starts from the AI unit closest to its own spawner, attacking from the one closest
    // to the player's.
    CharacterSpawner* ref = currentStrat == Strat::Defensive ? aiSpawner.get() : playerSpawner.get();
    const eng::Vec3 refPoint = ref ? ref->MyTransform().position() : eng::Vec3{};
    const eng::Vec3 c = GetBoundsCenter(refPoint);
    eng::Bounds B{c, {}};
    const bool buffing = aiArea->IsBuffing();
    for (Character* unit : aiQuantityInArea[static_cast<std::size_t>(currentIndex)]) {
        if (unit->IsDead()) continue;
        const eng::Vec3 p = unit->MyTransform().position();
        // While buffing, only units within 5.5 of the growing box's centre are added. From a start
        // at 0 with units at 5 and 9, the first moves the centre to 2.5 and the second, 6.5 away,
        // is left out. Otherwise both count and the centre is 4.5.
        if (!buffing || eng::Vec3::Distance(p, B.center) <= 5.5f) B.Encapsulate(p);
    }
    // A result at the quadrant's centre is what an empty quadrant yields; the previous target is
    // then kept.
    if ((B.center - areaBounds[static_cast<std::size_t>(currentIndex)].center).SqrLength() >= 9.9999994e-11f)
        targetPos = B.center;
    aiArea->AIMove(targetPos);
}

}  // namespace ba
