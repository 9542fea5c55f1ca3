#pragma once
// One team's base: takes in arriving enemy units, flashes, shakes the camera,
// steps through its damage stages and reports the hit (LevelManager::OnBaseHit),
// which takes a point off the HUD's bar.
#include <array>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/reflection.h"
#include "src/match/team.h"
#include "src/tools/cached_transform.h"

namespace eng {
class Collider;
class Material;
class MeshRenderer;
class ParticleEffect;
}  // namespace eng

namespace ba {

class TeamBase : public CachedTransform {
public:
    static constexpr int kBufferSize = 20;

    // Scene-configured.
    Team baseTeam = Team::allies;
    float updateInterval = 0.2f;
    float maxBaseHealth = 20.0f;
    eng::Bounds boxBounds{};                              // centre relative to the base
    std::vector<eng::Ref<eng::MeshRenderer>> baseMeshes;  // damage stages, at least 5
    std::vector<float> basePercentages;                   // at least 4
    std::vector<eng::Ref<eng::ParticleEffect>> debrisPS;
    std::vector<eng::Material*> baseMaterials;  // 0 normal, 1 flash; not owned

    bool checkForCharacters = false;
    int currentIndex = 0;
    float checkTime = 0;
    float baseHealth = 0;
    std::array<eng::Collider*, kBufferSize> possibleTargets{};

    int arrivals = 0;  // counter for summaries

    static void Reflect(eng::TypeBuilder<TeamBase>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void HandleArrivals(int quantity);
    void ShowMaterial(int stage, int material);
    bool firstEnabled_ = false;
};

}  // namespace ba
