#pragma once
// A team's movable circle: own units inside it are buffed, and lose the buff
// when they leave, die or arrive. The player's area follows drags as the
// player's Controls setting says (GameSettings): Glide takes the drag's last
// step as a velocity, Follow keeps the area's offset to the finger on the
// floor from the press on and moves it 1:1 (held inside the arena). The AI's
// area is steered by the AI opponent.
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "src/match/team.h"
#include "src/tools/cached_transform.h"

namespace eng {
class Collider;
class GameObject;
class ParticleEffect;
}  // namespace eng

namespace ba {

class Character;

class BuffArea : public CachedTransform {
public:
    static constexpr int kBufferSize = 20;

    // Scene-configured.
    Team buffTeam = Team::allies;
    float buffMultiplier = 1.5f;
    float buffHealthMultiplier = 1.0f;
    float fireRateMultiplier = 0.7f;
    float areaSize = 3.0f;
    float checkInterval = 0.25f;
    float moveSpeed = 2.0f;
    eng::Ref<eng::ParticleEffect> bombPS;
    std::vector<eng::Ref<eng::GameObject>> areaEffects;  // 0 idle, 1 buffing

    bool canBuff = false;
    float checkTime = 0;
    eng::Vec3 dragDelta{};
    std::array<eng::Collider*, kBufferSize> charsToBuff{};
    std::vector<Character*> buffedCharacters;
    float screenDiv = 1.0f;

    bool IsAI() const { return isAI_; }
    void SetIsAI(bool v) { isAI_ = v; }
    bool IsBuffing() const { return !buffedCharacters.empty(); }

    void OnDrag(eng::Vec3 delta);
    void OnRelease();
    // Follow: the finger's point on the floor at a press and at each step.
    void OnPressFloor(eng::Vec3 point);
    void OnDragFloor(eng::Vec3 point);
    // Follow: a finger holds the area (from a press on the floor to the release).
    bool IsGrabbed() const { return grabbed_; }
    void AIMove(eng::Vec3 pos);
    void DeployNuke();
    void ToggleAreaEffect(bool toggle);
    void Move();
    void CheckIfCharacterIsOut(int quantity);
    void OnCharacterDead(Character* chr);
    void ApplyNukeDamage();

    static void Reflect(eng::TypeBuilder<BuffArea>& t);

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnGameOverHandler(int team);
    void Subscribe(bool add);
    // Where chr is in buffedCharacters, or its size when it is not buffed.
    std::size_t BuffedIndex(const Character* chr) const;
    bool isAI_ = false;
    bool grabbed_ = false;
    eng::Vec3 grabOffset_{};  // the area's centre less the finger's floor point, y 0
    bool firstEnabled_ = false;
    bool subscribed_ = false;
};

}  // namespace ba
