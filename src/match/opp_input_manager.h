#pragma once
// The AI opponent: counts both teams' units per arena quadrant, picks an
// aggressive or defensive strategy by a difficulty-dependent margin, steers
// the AI's buff area there and fires the AI's nuke on a timer.
#include <array>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace ba {

class BuffArea;
class Character;
class CharacterSpawner;
class NukeLauncher;

class OppInputManager : public eng::Component {
public:
    static constexpr int MAXCORNERS = 4;
    // Quadrant directions; only x and z are used.
    static const std::array<eng::Vec3, MAXCORNERS> Corners;

    enum class Strat : std::int32_t { Aggressive = 0, Defensive = 1 };

    struct AIDifficulty {
        std::vector<float> curveValue;  // each in 0..1, by opponent rank
        // The entry at rank; the last entry beyond the table, 0 when empty.
        float operator[](int rank) const;

        static void Reflect(eng::TypeBuilder<AIDifficulty>& t) {
            t.Name("ba.OppInputManager.AIDifficulty")
                .Field("curveValue", &AIDifficulty::curveValue, eng::Marker::SceneData,
                       eng::FieldRange::Between(0, 1).WithEntries(1));
        }
    };

    // Scene-configured.
    float thinkInterval = 0.5f;
    float stratChangeTime = 0.5f;  // overwritten by StartMatch
    float nukeTime = 30.0f;
    eng::Ref<CharacterSpawner> aiSpawner;
    eng::Ref<CharacterSpawner> playerSpawner;
    eng::Ref<BuffArea> aiArea;
    eng::AnimationCurve diffCurve;
    AIDifficulty aiDifficulty;
    eng::Ref<NukeLauncher> nukeLauncher;

    bool canThink = false;
    bool enableNuke = false;
    int currentIndex = 0;
    float thinkTime = 0;
    float stratChangeTimer = 0;
    float difficultyValue = 0;
    float nukeTimer = 0;
    eng::Vec3 targetPos{};
    std::array<std::vector<Character*>, MAXCORNERS> playerQuantityInArea;
    std::array<std::vector<Character*>, MAXCORNERS> aiQuantityInArea;
    std::vector<eng::Ref<Character>> aiChars;
    std::vector<eng::Ref<Character>> playerChars;
    std::array<eng::Bounds, MAXCORNERS> areaBounds{};
    Strat currentStrat = Strat::Aggressive;

    int TotalAICharacters() const;
    int TotalPlayerCharacters() const;

    void StartMatch();
    void OnGameOver(int team);
    void CheckAlliedCharactersPerArea();
    void CheckEnemyCharactersPerArea();
    void CheckStrategy();
    void MoveBuffArea();
    eng::Vec3 GetBoundsCenter(eng::Vec3 baseCenter) const;

    // Margin and re-plan time for a difficulty value.
    static int MarginFor(float difficulty);
    static float StratChangeTimeFor(float difficulty);

    static void Reflect(eng::TypeBuilder<OppInputManager>& t);

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    static void Count(const std::vector<eng::Ref<Character>>& pool, const std::array<eng::Bounds, MAXCORNERS>& quads,
                      std::array<std::vector<Character*>, MAXCORNERS>& lists);
    bool firstEnabled_ = false;
    bool subscribed_ = false;
};

}  // namespace ba
