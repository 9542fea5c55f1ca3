#pragma once
// Releases one team's pooled units into the arena at an interval, at free
// points of its spawn box, up to a limit, and counts them back when they die
// or reach the enemy base.
#include <array>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/reflection.h"
#include "src/match/character_data.h"
#include "src/match/team.h"
#include "src/tools/cached_transform.h"

namespace eng {
class Collider;
class Transform;
}  // namespace eng

namespace ba {

class Character;

class CharacterSpawner : public CachedTransform {
public:
    static constexpr int kCheckBufferSize = 5;
    // Tries of the free-point search before it gives up for this spawn.
    static constexpr int kMaxSpawnPointTries = 16;

    // Scene-configured.
    eng::Bounds spawnBounds{};  // centre relative to the spawner until Init
    std::vector<eng::Ref<Character>> characterPool;
    Team team = Team::allies;
    int maxSpawnQuantity = 0;  // 0: no limit but the pool size
    eng::Ref<eng::Transform> enemyBase;
    float spawnInterval = 2.0f;

    bool canSpawn = false;
    int spawnedCharacters = 0;
    int spawnIndex = 0;
    int dataIndex = 0;
    float timeSpawn = 0;
    std::array<eng::Collider*, kCheckBufferSize> spawnCollCheck{};
    std::vector<CharacterData> charData;

    // Counters for summaries (not part of the rules).
    int totalSpawned = 0;
    int totalLost = 0;  // deaths only

    void Init();  // once per scene: a second call is logged and ignored
    void Stop();
    const std::vector<eng::Ref<Character>>& GetCharacterArray() const { return characterPool; }
    void OnCharacterDied(Character* deadCharacter);

    void SpawnCharacter();
    int RandomCharIndex();
    // False when every try hit a unit (the spawn is skipped this time).
    bool GenerateRandomSpawnPoint(eng::Vec3& point);
    Character* FindAvaibleCharacterInPool();

    static void Reflect(eng::TypeBuilder<CharacterSpawner>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void OnUnitDied(Character* c);
    bool firstEnabled_ = false;
    bool initialised_ = false;
};

}  // namespace ba
