#include "platform/headless/bot_player.h"

#include "platform/boot/screen_probe.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/scripted_input_source.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "src/match/buff_area.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/input_manager.h"
#include "src/match/level_manager.h"
#include "src/profile/game_settings.h"

namespace ba {

namespace {

constexpr int kFinger = 0;
// Fastest the bot asks its buff area to move, metres per second.
constexpr float kAreaSpeed = 6.0f;
// Frames the bot looks at the game-over screen before it restarts.
constexpr int kGameOverPause = 75;

LevelManager* Match() { return LevelManager::INS.get(); }

// The match has started and is not over (spawners may still be starting).
bool Playing() {
    LevelManager* lm = Match();
    return lm && lm->MatchStarted() && !lm->gameOver;
}

}  // namespace

void BotPlayer::Reset() {
    input_.ClearTouches();
    gameOverFrames_ = 0;
    finger_ = Finger::Up;
    cooldown_ = 0;
}

void BotPlayer::Tap(eng::Vec2 screen) {
    if (finger_ == Finger::Dragging) input_.EndTouch(kFinger);
    input_.BeginTouch(kFinger, screen);
    finger_ = Finger::TapDown;
}

bool BotPlayer::NukeReady() const {
    LevelManager* lm = Match();
    return lm && Playing() && lm->nukeEnabled && lm->isNukeArmed;
}

bool BotPlayer::TapUiButtons() {
    eng::Vec2 at;
    if (policy_.nukes && NukeReady() && TargetOnScreen(Target::Nuke, at)) {
        Tap(at);
        ++nukeTaps_;
        return true;
    }
    if (!policy_.tapsScreens) return false;
    LevelManager* lm = Match();
    gameOverFrames_ = lm && lm->gameOver ? gameOverFrames_ + 1 : 0;
    // Once the game-over screen has slid in: press its restart control.
    if (gameOverFrames_ > kGameOverPause && TargetOnScreen(Target::Restart, at)) {
        Tap(at);
        gameOverFrames_ = 0;
        return true;
    }
    if (!Playing() && TargetOnScreen(Target::Play, at)) {
        Tap(at);
        return true;
    }
    return false;
}

void BotPlayer::BeforeFrame() {
    if (!policy_.tapsScreens && !policy_.drags && !policy_.nukes) return;  // idle: no finger at all
    switch (finger_) {
        case Finger::TapDown:
            input_.EndTouch(kFinger);
            finger_ = Finger::TapUp;
            return;
        case Finger::TapUp:
            finger_ = Finger::Up;
            cooldown_ = 10;
            return;
        default: break;
    }
    if (cooldown_ > 0) --cooldown_;
    if (cooldown_ == 0 && TapUiButtons()) return;
    if (Playing() && policy_.drags) Drag();
    else if (finger_ == Finger::Dragging) {
        input_.EndTouch(kFinger);
        finger_ = Finger::Up;
    }
}

BuffArea* BotPlayer::PlayerArea() {
    if (playerArea_ && !playerArea_->IsAI()) return playerArea_.get();
    playerArea_ = PlayerBuffArea();
    return playerArea_.get();
}

void BotPlayer::Drag() {
    LevelManager* lm = Match();
    BuffArea* area = PlayerArea();
    eng::Camera* cam = eng::Camera::main();
    if (!lm || !area || !cam || lm->spawners.empty() || !lm->spawners[0]) return;

    // Head for the middle of the own units in play.
    eng::Vec3 sum{};
    int n = 0;
    for (const auto& ref : lm->spawners[0]->GetCharacterArray()) {
        Character* u = ref.get();
        if (!u || u->IsDead() || u->OnBase() || !u->gameObject().activeInHierarchy()) continue;
        sum += u->MyTransform().position();
        ++n;
    }
    const eng::Vec3 here = area->MyTransform().position();
    eng::Vec3 want = n > 0 ? sum / static_cast<float>(n) - here : eng::Vec3{};
    want.y = 0;

    const float dt = eng::Engine::Current().config().fixedDeltaTime;
    const float maxStep = kAreaSpeed * dt;
    if (want.Length() > maxStep) want = want.Normalized() * maxStep;
    // The finger travel on the floor that makes the area step by want this
    // frame: Follow moves it 1:1; Glide by the travel times its gain.
    eng::Vec3 travel = want;
    if (GameSettings::Controls() == ControlMode::Glide) {
        const float gain = lm->buffAreaSpee * area->screenDiv;  // the area's step per unit of finger travel and second
        travel = gain > 0 ? want / (gain * dt) : eng::Vec3{};
    }

    const eng::Vec2 center{static_cast<float>(eng::Camera::screenWidth()) * 0.5f,
                           static_cast<float>(eng::Camera::screenHeight()) * 0.5f};
    if (finger_ != Finger::Dragging) {
        input_.BeginTouch(kFinger, center);
        fingerScreen_ = center;
        eng::RaycastHit hit;
        fingerWorld_ = eng::Physics::Raycast(cam->ScreenPointToRay(center), hit, std::numeric_limits<float>::infinity(),
                                             InputManager::INS ? InputManager::INS->inputLayer : eng::kAllLayers)
                           ? hit.point
                           : here;
        finger_ = Finger::Dragging;
        return;
    }
    const eng::Vec3 next = fingerWorld_ + travel;
    const eng::Vec3 screen = cam->WorldToScreenPoint(next);
    const bool onScreen = screen.z > 0 && screen.x >= 1 && screen.y >= 1 &&
                          screen.x < static_cast<float>(eng::Camera::screenWidth()) - 1 &&
                          screen.y < static_cast<float>(eng::Camera::screenHeight()) - 1;
    if (!onScreen || !lm->arenaBounds.Contains({next.x, lm->arenaBounds.center.y, next.z})) {
        // Out of room: lift the finger and put it down again in the middle.
        input_.EndTouch(kFinger);
        finger_ = Finger::Up;
        return;
    }
    fingerWorld_ = next;
    fingerScreen_ = {screen.x, screen.y};
    input_.MoveTouch(kFinger, fingerScreen_);
}

}  // namespace ba
