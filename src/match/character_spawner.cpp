/*
 * Feeds one team's units into the arena from a fixed pool. OnEnable hooks the pool's death and
 * arrival events and loads the unit types; Init must then arm the spawner before Update spawns at
 * intervals. Each spawn finds a clear point, takes a free unit, picks a type by rank and restarts
 * the unit. The events lower the count of units in play, which makes room for the next spawn,
 * until Stop ends it all.
 */
#include "src/match/character_spawner.h"

#include <span>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "src/match/character.h"
#include "src/match/level_manager.h"
#include "src/match/unit_lookup.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<CharacterSpawner> kCharacterSpawnerType;

namespace {
// The rank matchmaking gave the opponent; 0 without a match controller.
int OpponentRank() {
    LevelManager* lm = LevelManager::INS.get();
    return lm ? lm->Opponent().rank : 0;
}
}  // namespace

void CharacterSpawner::Reflect(eng::TypeBuilder<CharacterSpawner>& t) {
    t.Name("ba.CharacterSpawner")
        .Base<CachedTransform>()
        .Static("kCheckBufferSize", &CharacterSpawner::kCheckBufferSize)
        .Static("kMaxSpawnPointTries", &CharacterSpawner::kMaxSpawnPointTries)
        .Field("maxSpawnQuantity", &CharacterSpawner::maxSpawnQuantity, eng::Marker::SceneData,
               eng::FieldRange::AtLeast(0))
        .Field("spawnInterval", &CharacterSpawner::spawnInterval, eng::Marker::SceneData, eng::FieldRange::Above(0))
        .Field("spawnBounds", &CharacterSpawner::spawnBounds, eng::Marker::SceneData)
        .Field("canSpawn", &CharacterSpawner::canSpawn)
        .Field("spawnedCharacters", &CharacterSpawner::spawnedCharacters);
}

void CharacterSpawner::OnEnable() {
    // Runs once, so that enabling the object again neither adds the listeners twice nor reloads
    // charData, into which living units point. The pool must be filled before this.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    for (auto& unit : characterPool) {
        if (!unit) continue;
        // Deaths and arrivals have separate handlers because a death also counts as a loss.
        unit->OnDead.Add(this, &CharacterSpawner::OnUnitDied);
        unit->OnArrived.Add(this, &CharacterSpawner::OnCharacterDied);
    }
    charData = CharacterData::LoadAll();
}

void CharacterSpawner::Init() {
    // A second run would scale the interval again and shift the spawn box by the spawner's
    // position once more.
    if (initialised_) {
        eng::Log::Warning("CharacterSpawner.Init: already armed for this match");
        return;
    }
    initialised_ = true;
    if (team == Team::enemies) {
        const int opponentRank = OpponentRank();
        // Low-ranked opponents spawn slower and hold fewer units: an interval of 2 s becomes 3 s
        // at rank 1 and 3.6 s at rank 0. Without a match controller the rank reads 0, so the
        // slowest setting applies.
        if (opponentRank == 1) {
            spawnInterval *= 1.5f;
            maxSpawnQuantity = 15;
        } else if (opponentRank == 0) {
            spawnInterval *= 1.8f;
            maxSpawnQuantity = 10;
        }
    }
    const eng::Vec3 here = MyTransform().position();
    // Turns the box centre from an offset into a world point in x and z; y is used as configured.
    spawnBounds.center = {here.x + spawnBounds.center.x, spawnBounds.center.y, here.z + spawnBounds.center.z};
    canSpawn = true;
    timeSpawn = eng::Time::time() + spawnInterval;
}

void CharacterSpawner::Update() {
    const int poolSize = static_cast<int>(characterPool.size());
    // A maximum of 0 means no limit of its own; the pool size below still caps the units in play.
    if (maxSpawnQuantity != 0 && spawnedCharacters >= maxSpawnQuantity) return;
    if (!canSpawn || spawnedCharacters >= poolSize) return;
    if (eng::Time::time() < timeSpawn) return;
    SpawnCharacter();
    // Timed from now even if nothing could be spawned, so a long frame or a full box is not made
    // up for by a burst.
    timeSpawn = eng::Time::time() + spawnInterval;
}

void CharacterSpawner::SpawnCharacter() {
    if (!canSpawn) return;
    if (charData.empty()) {
        eng::Log::Error("CharacterSpawner: no unit types loaded; nothing spawns");
        canSpawn = false;
        return;
    }
    eng::Vec3 point;
    if (!GenerateRandomSpawnPoint(point)) return;  // the box is full: try again next interval
    Character* unit = FindAvaibleCharacterInPool();
    if (!unit) return;

    LevelManager* lm = LevelManager::INS.get();
    const int playerRank = lm ? lm->Stats().CurrentRank() : 0;
    // The side's own rank decides whether the second type may appear at all, from rank 3 on.
    const int sideRank = team == Team::enemies ? OpponentRank() : playerRank;
    dataIndex = 0;
    if (sideRank >= 3) dataIndex = RandomCharIndex();
    // Falls back to the first type when only one was loaded.
    if (dataIndex >= static_cast<int>(charData.size())) dataIndex = 0;

    unit->gameObject().SetActive(true);
    unit->countedBack = false;
    // The unit keeps this pointer as its data, so charData must not be resized while units are in
    // use.
    unit->Init(point, MyTransform().rotation(), enemyBase.get(), team, &charData[static_cast<std::size_t>(dataIndex)]);
    ++spawnedCharacters;
    ++totalSpawned;
}

int CharacterSpawner::RandomCharIndex() {
    LevelManager* lm = LevelManager::INS.get();
    const float u = eng::Random::Value();
    const float p = lm ? lm->RankProgress().SpawnProbability(lm->Stats().CurrentRank()) : 0.0f;
    return u < p ? 1 : 0;
}

// Tries random points in the box until one overlaps no character. The output is written only on
// success, and the number of tries is bounded so that a crowded box cannot stall the frame.
bool CharacterSpawner::GenerateRandomSpawnPoint(eng::Vec3& point) {
    const eng::Vec3 e = spawnBounds.extents;
    const eng::Vec3 c = spawnBounds.center;
    const eng::LayerMask mask = CharacterMask();
    for (int attempt = 0; attempt < kMaxSpawnPointTries; ++attempt) {
        const float x = eng::Random::Range(-e.x, e.x);
        const float z = eng::Random::Range(-e.z, e.z);
        const eng::Vec3 p{c.x + x, c.y, c.z + z};
        if (eng::Physics::OverlapBox(p, {0.5f, 0.5f, 0.5f}, std::span<eng::Collider*>(spawnCollCheck), mask) == 0) {
            point = p;
            return true;
        }
    }
    return false;
}

Character* CharacterSpawner::FindAvaibleCharacterInPool() {
    const int poolSize = static_cast<int>(characterPool.size());
    // Free means inactive, as after an arrival, or dead long enough for EnableRespawn to have run.
    auto isFree = [](Character* unit) { return unit && (!unit->gameObject().activeSelf() || unit->CanRespawn()); };
    if (spawnIndex < poolSize) ++spawnIndex;
    // The next entry in order, but only when it is free: re-initialising a
    // unit still alive in the arena would count it twice and leave its old
    // life's listeners attached.
    if (spawnIndex < poolSize && isFree(characterPool[static_cast<std::size_t>(spawnIndex)].get()))
        return characterPool[static_cast<std::size_t>(spawnIndex)].get();
    // Reached when the next entry is busy or the index has run past the end. In a pool of 3, index
    // 2 steps to 3 and the scan starts at 0; if unit 0 is free the index becomes 0 and the next
    // call tries 1.
    for (int i = 0; i < poolSize; ++i) {
        Character* unit = characterPool[static_cast<std::size_t>(i)].get();
        if (isFree(unit)) {
            spawnIndex = i;
            return unit;
        }
    }
    return nullptr;
}

void CharacterSpawner::OnUnitDied(Character* deadCharacter) {
    // Must come before OnCharacterDied, which sets countedBack. A unit that had already arrived is
    // not counted as lost.
    if (deadCharacter && !deadCharacter->countedBack) ++totalLost;
    OnCharacterDied(deadCharacter);
}

void CharacterSpawner::OnCharacterDied(Character* deadCharacter) {
    if (!deadCharacter) return;
    deadCharacter->MyTransform().SetParent(&MyTransform());
    // A unit killed while shrinking into a base raises OnArrived and then
    // OnDead; count each life back once so the count stays that of the units
    // in play.
    if (deadCharacter->countedBack) return;
    deadCharacter->countedBack = true;
    --spawnedCharacters;
}

// Stops the units as well as the spawning; each stopped unit then ignores Init.
void CharacterSpawner::Stop() {
    for (auto& unit : characterPool)
        if (unit) unit->Stop();
    canSpawn = false;
}

}  // namespace ba
